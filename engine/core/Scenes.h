#pragma once
// Scenes by name. A load replaces every object that is not kept across scenes; kept objects go on
// with their delayed calls, routines and tweens. The scene-loaded notification comes after the new
// objects' create and before any of them starts.
//
// A load may carry parameters (a level to play, a mode to open in): the builder reads them from
// params() while it builds, and they stay readable until the next load replaces them.
#include "engine/core/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

// Named whole numbers a scene is loaded with.
using SceneParams = std::map<std::string, int, std::less<>>;

struct AsyncLoad {
    std::string scene;
    SceneParams params;
    float progress = 0.f;  // stays below 1 while activation is held back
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
    void load(const std::string& name, SceneParams params = {});
    std::shared_ptr<AsyncLoad> load_async(const std::string& name, SceneParams params = {});
    const std::string& active_scene() const { return mActive; }
    // The parameters the active scene (or the one being built) was loaded with; empty without any.
    const SceneParams& params() const { return mParams; }

    // Callbacks live as long as their owner.
    void on_loaded(const Object& owner, std::function<void(const std::string&)> cb);

    // How many frames an asynchronous load spends "loading" before it can activate.
    void set_async_frames(int frames) { mAsyncFrames = frames < 1 ? 1 : frames; }

    // Engine's end-of-frame step.
    void end_of_frame();

private:
    void activate(const std::string& name, SceneParams params);

    Engine& mEngine;
    std::map<std::string, Builder> mBuilders;
    std::string mActive;
    SceneParams mParams;
    std::string mPendingSync;
    SceneParams mPendingSyncParams;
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
