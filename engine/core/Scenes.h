#pragma once
// Scenes by name. A load replaces every object that is not kept across scenes; kept objects go on
// with their delayed calls, routines and tweens. The scene-loaded notification comes after the new
// objects' create and before any of them starts.
#include "engine/core/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct AsyncLoad {
    std::string scene;
    float progress = 0.f;          // stays below 1 while activation is held back
    bool done = false;
    bool allow_activation = true;  // false holds the finished load back (a loading screen's minimum time)
};

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;
    explicit SceneManager(Engine& e) : mEngine(e) {}

    void register_scene(const std::string& name, Builder b);
    bool has_scene(const std::string& name) const { return mBuilders.count(name) > 0; }

    // Outside a frame the scene is built at once; inside one it is built at the end of the frame.
    void load(const std::string& name);
    std::shared_ptr<AsyncLoad> load_async(const std::string& name);
    const std::string& active_scene() const { return mActive; }

    // Callbacks live as long as their owner.
    void on_loaded(const Object& owner, std::function<void(const std::string&)> cb);

    // How many frames an asynchronous load spends "loading" before it can activate.
    void set_async_frames(int frames) { mAsyncFrames = frames < 1 ? 1 : frames; }

    // Engine's end-of-frame step.
    void end_of_frame();

private:
    void activate(const std::string& name);

    Engine& mEngine;
    std::map<std::string, Builder> mBuilders;
    std::string mActive;
    std::string mPendingSync;
    struct Pending {
        std::shared_ptr<AsyncLoad> op;
        int frames = 0;
    };
    std::vector<Pending> mAsync;
    struct Listener {
        std::weak_ptr<Lifetime> owner;
        std::function<void(const std::string&)> cb;
    };
    std::vector<Listener> mListeners;
    int mAsyncFrames = 3;
};

}  // namespace engine
