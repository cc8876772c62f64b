#pragma once
// Tweens: a value moved from where it stands to an end value over a duration, with an easing and
// callbacks. They follow the time scale (unless made unscaled, for menus shown while paused) and die
// with the object they belong to. A finished tween snaps to its end value before its callback.
#include "engine/core/Object.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Transform;
class Entity;
class Engine;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InBack, OutBack, Flash };

// Penner's curves (overshoot 1.70158 for the back easings).
float evaluate_ease(Ease e, float t);

class Tween : public Object {
public:
    // Plain-number core: every tween drives t in [0, 1] through its easing into `apply`.
    Tween(Object* owner, float duration, std::function<void()> capture, std::function<void(float)> apply);

    Tween& ease(Ease e) {
        mEase = e;
        return *this;
    }
    Tween& delay(float seconds) {
        mDelay = seconds;
        return *this;
    }
    Tween& unscaled(bool u = true) {
        mUnscaled = u;
        return *this;
    }
    Tween& on_update(std::function<void()> cb) {
        mOnUpdate = std::move(cb);
        return *this;
    }
    Tween& on_complete(std::function<void()> cb) {
        mOnComplete = std::move(cb);
        return *this;
    }
    // Stops the tween where it stands; with complete, jumps to the end and runs the callback.
    void kill(bool complete = false);

    bool is_playing() const { return !mDone; }
    const Object* owner() const { return mOwnerRaw; }
    float elapsed() const { return mElapsed; }
    float duration() const { return mDuration; }

private:
    friend class TweenSystem;
    // Returns false once the tween is finished.
    bool advance(float scaledDt, float realDt);
    void finish();

    std::weak_ptr<Lifetime> mOwner;
    const Object* mOwnerRaw;
    float mDuration;
    float mDelay = 0.f;
    float mElapsed = 0.f;
    Ease mEase = Ease::OutQuad;
    bool mUnscaled = false;
    bool mStarted = false;
    bool mDone = false;
    std::function<void()> mCapture;
    std::function<void(float)> mApply;
    std::function<void()> mOnUpdate;
    std::function<void()> mOnComplete;
};

class TweenSystem {
public:
    Tween& add(std::unique_ptr<Tween> t);
    void update(float scaledDt, float realDt);
    // Kills every tween belonging to an object (DOKill-style), optionally completing them.
    int kill_owned_by(const Object* owner, bool complete = false);
    std::size_t count() const { return mTweens.size(); }

private:
    std::vector<std::unique_ptr<Tween>> mTweens;
    std::vector<std::unique_ptr<Tween>> mAdded;  // created while updating; join after this pass
    // How many tweens of the lists above name each owner: every destroyed object asks for its
    // tweens, and a battle destroys many objects a frame among hundreds of floating-text tweens.
    std::unordered_map<const Object*, int> mOwnerCount;
    bool mUpdating = false;
};

// Factory functions; the tween belongs to the object that owns the target.
namespace tween {
Tween& move(Transform& t, const glm::vec3& end, float duration);
Tween& move_local(Transform& t, const glm::vec3& end, float duration);
Tween& move_x(Transform& t, float end, float duration);
Tween& move_y(Transform& t, float end, float duration);
Tween& move_z(Transform& t, float end, float duration);
Tween& move_local_x(Transform& t, float end, float duration);
Tween& move_local_y(Transform& t, float end, float duration);
Tween& move_local_z(Transform& t, float end, float duration);
Tween& scale(Transform& t, const glm::vec3& end, float duration);
Tween& scale(Transform& t, float end, float duration);
// A plain number from -> to; `set` receives every value. `owner` decides its lifetime.
Tween& value(Object& owner, float from, float to, float duration, std::function<void(float)> set);
Tween& value(Object& owner, const glm::vec2& from, const glm::vec2& to, float duration, std::function<void(glm::vec2)> set);
Tween& value(Object& owner, const glm::vec3& from, const glm::vec3& to, float duration, std::function<void(glm::vec3)> set);
// A value read from `get` when the tween starts and moved to `end` (anchored positions, fills).
Tween& to(Object& owner, std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween& to(Object& owner, std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, const glm::vec2& end, float duration);
int kill(const Object& owner, bool complete = false);
int kill(Transform& t, bool complete = false);
}  // namespace tween

}  // namespace engine
