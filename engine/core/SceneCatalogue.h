#pragma once
// The scenes a program offers and the one it starts in. The game library fills a catalogue with
// its scene builders, each under its scene's name, and picks the start scene; the desktop
// window and the headless runners install the same catalogue into their engine, so no platform
// code changes when the game gains a scene.
#include "engine/core/Scenes.h"

#include <string>
#include <vector>

namespace engine {

class SceneCatalogue {
public:
    struct Entry {
        std::string name;
        SceneManager::Builder build;
        std::string about;  // one line for `play --help` and scene lists
    };

    // A name added twice is a logic_error: two builders for one scene would leave it to the order
    // of the adds which one a load builds.
    void add(std::string name, SceneManager::Builder build, std::string about = {});
    void set_start(std::string name) { mStart = std::move(name); }
    // The chosen start scene, else the first added; empty for an empty catalogue.
    std::string start() const;

    bool has(const std::string& name) const { return find(name) != nullptr; }
    const Entry* find(const std::string& name) const;
    const std::vector<Entry>& entries() const { return mEntries; }

    // Registers every scene with the engine's scene manager.
    void install(Engine& engine) const;

private:
    std::vector<Entry> mEntries;
    std::string mStart;
};

}  // namespace engine
