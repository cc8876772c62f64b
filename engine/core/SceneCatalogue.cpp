/*
 * Holds scene builders in the order they were added and registers them by name with an engine's
 * scene manager.
 */
#include "engine/core/SceneCatalogue.h"

#include "engine/core/Engine.h"

#include <stdexcept>

namespace engine {

void SceneCatalogue::add(std::string name, SceneManager::Builder build, std::string about) {
    if (has(name)) throw std::logic_error("scene \"" + name + "\" is added to the catalogue twice");
    mEntries.push_back({std::move(name), std::move(build), std::move(about)});
}

std::string SceneCatalogue::start() const {
    if (!mStart.empty()) return mStart;
    return mEntries.empty() ? std::string() : mEntries.front().name;
}

// The pointer goes into the entry list, so a later add may leave it dangling.
const SceneCatalogue::Entry* SceneCatalogue::find(const std::string& name) const {
    for (const Entry& e : mEntries)
        if (e.name == name) return &e;
    return nullptr;
}

void SceneCatalogue::install(Engine& engine) const {
    for (const Entry& e : mEntries) engine.scenes().register_scene(e.name, e.build);
}

}  // namespace engine
