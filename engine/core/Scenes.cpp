/*
 * Swaps the active scene by name, at once outside a frame or from end_of_frame inside one. Both
 * kinds of load end in activate, which destroys the old scene's objects, runs the builder and then
 * calls the listeners. A waiting load() goes ahead of the asynchronous loads, which advance one at
 * a time from the front of their queue.
 */
#include "engine/core/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void SceneManager::register_scene(const std::string& name, Builder b) { mBuilders[name] = std::move(b); }

void SceneManager::load(const std::string& name, SceneParams params) {
    if (!has_scene(name)) throw MissingResource("scene", name);
    if (mEngine.in_frame()) {
        // One slot only: a second load before the frame ends replaces the first, parameters
        // included.
        mPendingSync = name;
        mPendingSyncParams = std::move(params);
    } else {
        activate(name, std::move(params));
    }
}

std::shared_ptr<AsyncLoad> SceneManager::load_async(const std::string& name, SceneParams params) {
    if (!has_scene(name)) throw MissingResource("scene", name);
    auto op = std::make_shared<AsyncLoad>();
    op->scene = name;
    op->params = std::move(params);
    mAsync.push_back({op, 0});
    return op;
}

void SceneManager::on_loaded(const Object& owner, std::function<void(const std::string&)> cb) {
    mListeners.push_back({owner.lifetime(), std::move(cb)});
}

void SceneManager::end_of_frame() {
    if (!mPendingSync.empty()) {
        // The slot is emptied before activate, so that a load requested while the scene is built
        // is kept for the next end of frame.
        std::string name;
        name.swap(mPendingSync);
        SceneParams params;
        params.swap(mPendingSyncParams);
        activate(name, std::move(params));
        return;
    }
    if (mAsync.empty()) return;
    Pending& p = mAsync.front();
    ++p.frames;
    // With 3 frames the reported progress is 0.3, 0.6, then 0.9, where it stays while activation
    // is held back.
    float loaded = std::min(1.f, static_cast<float>(p.frames) / static_cast<float>(mAsyncFrames));
    // Loading fills to 0.9; the last tenth is the activation itself, as engines report it.
    p.op->progress = 0.9f * loaded;
    if (loaded >= 1.f && p.op->allow_activation) {
        auto op = p.op;
        // Erased before activating, because the builder may queue another load and p points into
        // the vector.
        mAsync.erase(mAsync.begin());
        activate(op->scene, op->params);
        op->progress = 1.f;
        op->done = true;
    }
}

void SceneManager::activate(const std::string& name, SceneParams params) {
    auto it = mBuilders.find(name);
    if (it == mBuilders.end()) throw MissingResource("scene", name);
    log::debug("loading scene \"", name, "\"");
    mEngine.destroy_scene_objects();
    mActive = name;
    mParams = std::move(params);
    Builder builder = it->second;
    mEngine.build([&] { builder(mEngine); });
    // Iterates over a copy, since a callback may register another listener and reallocate the
    // list.
    auto listeners = mListeners;
    for (auto& l : listeners) {
        auto life = l.owner.lock();
        if (life && life->alive) l.cb(name);
    }
    mListeners.erase(std::remove_if(mListeners.begin(), mListeners.end(),
                                    [](const Listener& l) {
                                        auto life = l.owner.lock();
                                        return !life || !life->alive;
                                    }),
                     mListeners.end());
}

}  // namespace engine
