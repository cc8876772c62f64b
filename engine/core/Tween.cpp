/*
 * Moves values from a start to an end over time through callbacks. A tween has an optional capture
 * step that reads the start value and an apply step that takes the eased progress. The functions
 * in the tween namespace build both and hand the tween to the current engine's TweenSystem, which
 * owns it and advances it in update(). Capture waits until the delay has passed, and finished or
 * killed tweens stay in the list until the sweep that ends an update.
 */
#include "engine/core/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"

#include <algorithm>
#include <cmath>

namespace engine {

float evaluate_ease(Ease e, float t) {
    // Progress outside 0 to 1 is clamped, but the result may leave that range with the Back eases.
    t = std::clamp(t, 0.f, 1.f);
    constexpr float s = 1.70158f;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.f);
        // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::InOutQuad: {
            float u = t * 2.f;
            if (u < 1.f) return 0.5f * u * u;
            u -= 1.f;
            return -0.5f * (u * (u - 2.f) - 1.f);
        }
        case Ease::OutCubic: {
            float u = t - 1.f;
            return u * u * u + 1.f;
        }
        // Dips below the start first: t = 0.5 gives about -0.088.
        case Ease::InBack:
            return t * t * ((s + 1.f) * t - s);
        // Mirrors InBack and passes the end before settling: t = 0.5 gives about 1.088.
        case Ease::OutBack: {
            float u = t - 1.f;
            return u * u * ((s + 1.f) * u + s) + 1.f;
        }
        case Ease::Flash:
            // Picks up speed from a standstill and arrives at full speed, exactly on the end value:
            // a collected icon is seen to fly into its counter.
            return t * t * t;
    }
    return t;
}

// The weak lifetime tells when the owner has died; the raw pointer serves as the key for counting
// and killing, and a null one marks a tween without owner. A negative duration counts as 0.
Tween::Tween(Object* owner, float duration, std::function<void()> capture, std::function<void(float)> apply)
    : mOwner(owner ? std::weak_ptr<Lifetime>(owner->lifetime()) : std::weak_ptr<Lifetime>()),
      mOwnerRaw(owner),
      mDuration(duration < 0.f ? 0.f : duration),
      mCapture(std::move(capture)),
      mApply(std::move(apply)) {}

void Tween::finish() {
    // Set before the callbacks, so a kill from inside one of them returns at once.
    mDone = true;
    // Applies 1 directly instead of a computed progress, so a long last frame can't overshoot.
    if (mApply) mApply(1.f);
    if (mOnUpdate) mOnUpdate();
    if (mOnComplete) {
        // Moved out first, so the callback runs once at most and no longer depends on the member.
        auto cb = std::move(mOnComplete);
        cb();
    }
}

// Without complete, the value stays where it is and no callback runs.
void Tween::kill(bool complete) {
    if (mDone) return;
    if (complete) {
        // A tween killed during its delay has no start value yet, and apply computes from it.
        if (!mStarted && mCapture) mCapture();
        mStarted = true;
        finish();
    }
    mDone = true;
}

// Returns whether the tween goes on.
bool Tween::advance(float scaledDt, float realDt) {
    if (mDone) return false;
    auto life = mOwner.lock();
    // The raw pointer separates a tween that never had an owner, which runs on, from one whose
    // owner is gone.
    if (mOwnerRaw && (!life || !life->alive)) {
        mDone = true;
        return false;
    }
    mElapsed += mUnscaled ? realDt : scaledDt;
    if (mElapsed < mDelay) return true;
    if (!mStarted) {
        mStarted = true;
        if (mCapture) mCapture();
    }
    // Time past the delay counts toward the motion: delay 0.5, duration 1 and 0.75 elapsed give t
    // = 0.25. A zero duration finishes at once instead of dividing by zero.
    float t = mDuration <= 0.f ? 1.f : (mElapsed - mDelay) / mDuration;
    if (t >= 1.f) {
        finish();
        return false;
    }
    if (mApply) mApply(evaluate_ease(mEase, t));
    if (mOnUpdate) mOnUpdate();
    // The callbacks above may have killed this tween.
    return !mDone;
}

Tween& TweenSystem::add(std::unique_ptr<Tween> t) {
    // The tween lives on the heap, so the reference survives growth of the list, but not the sweep
    // after the tween is done.
    Tween& ref = *t;
    ++mOwnerCount[t->mOwnerRaw];
    (mUpdating ? mAdded : mTweens).push_back(std::move(t));
    return ref;
}

void TweenSystem::update(float scaledDt, float realDt) {
    mUpdating = true;
    // Index loop: callbacks may add tweens (to mAdded) but never reshape mTweens during the pass.
    for (std::size_t i = 0; i < mTweens.size(); ++i) {
        Tween& t = *mTweens[i];
        // A callback of an earlier tween in this pass may have killed this one.
        if (!t.mDone) t.advance(scaledDt, realDt);
    }
    mUpdating = false;
    mTweens.erase(std::remove_if(mTweens.begin(), mTweens.end(),
                                 [this](auto& t) {
                                     if (!t->mDone) return false;
                                     // The count drops here and not in kill, so an owner stays
                                     // listed until its last tween is swept.
                                     auto it = mOwnerCount.find(t->mOwnerRaw);
                                     if (--it->second == 0) mOwnerCount.erase(it);
                                     return true;
                                 }),
                  mTweens.end());
    // Tweens added during the pass get their first step in the next update.
    for (auto& t : mAdded) mTweens.push_back(std::move(t));
    mAdded.clear();
}

// Only marks tweens as done and leaves removal to update. The result counts those that were still
// running.
int TweenSystem::kill_owned_by(const Object* owner, bool complete) {
    if (!mOwnerCount.contains(owner)) return 0;
    int n = 0;
    auto killIn = [&](std::vector<std::unique_ptr<Tween>>& v) {
        for (auto& t : v)
            if (!t->mDone && t->mOwnerRaw == owner) {
                t->kill(complete);
                ++n;
            }
    };
    killIn(mTweens);
    killIn(mAdded);
    return n;
}

namespace tween {
namespace {
// Needs a current engine, so tweens can't be made or killed through these functions without one.
TweenSystem& sys() { return Engine::current()->tweens(); }

Tween& vec3_tween(Transform& t, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end, float d) {
    // Shared by the two callbacks, so that apply sees what capture stored. From 10 to 20, a
    // progress of 0.25 sets 12.5.
    auto start = std::make_shared<glm::vec3>(0.f);
    return sys().add(std::make_unique<Tween>(
        &t.entity(), d, [start, get = std::move(get)] { *start = get(); },
        [start, set = std::move(set), end](float k) { set(*start + (end - *start) * k); }));
}

Tween& axis_tween(Transform& t, bool world, int axis, float end, float d) {
    auto start = std::make_shared<float>(0.f);
    // A raw pointer is enough for the steps, because the entity owns the tween and advance stops
    // once that entity is dead.
    Transform* tp = &t;
    return sys().add(std::make_unique<Tween>(
        &t.entity(), d, [start, tp, world, axis] { *start = (world ? tp->position() : tp->local_position())[axis]; },
        [start, tp, world, axis, end](float k) {
            // The position is read anew at each step and one component replaced, so tweens on
            // other axes can run alongside.
            glm::vec3 p = world ? tp->position() : tp->local_position();
            p[axis] = *start + (end - *start) * k;
            if (world)
                tp->set_position(p);
            else
                tp->set_local_position(p);
        }));
}
}  // namespace

Tween& move(Transform& t, const glm::vec3& end, float d) {
    Transform* tp = &t;
    return vec3_tween(
        t, [tp] { return tp->position(); }, [tp](glm::vec3 v) { tp->set_position(v); }, end, d);
}
Tween& move_local(Transform& t, const glm::vec3& end, float d) {
    Transform* tp = &t;
    return vec3_tween(
        t, [tp] { return tp->local_position(); }, [tp](glm::vec3 v) { tp->set_local_position(v); }, end, d);
}
Tween& move_x(Transform& t, float end, float d) { return axis_tween(t, true, 0, end, d); }
Tween& move_y(Transform& t, float end, float d) { return axis_tween(t, true, 1, end, d); }
Tween& move_z(Transform& t, float end, float d) { return axis_tween(t, true, 2, end, d); }
Tween& move_local_x(Transform& t, float end, float d) { return axis_tween(t, false, 0, end, d); }
Tween& move_local_y(Transform& t, float end, float d) { return axis_tween(t, false, 1, end, d); }
Tween& move_local_z(Transform& t, float end, float d) { return axis_tween(t, false, 2, end, d); }
Tween& scale(Transform& t, const glm::vec3& end, float d) {
    Transform* tp = &t;
    return vec3_tween(
        t, [tp] { return tp->local_scale(); }, [tp](glm::vec3 v) { tp->set_local_scale(v); }, end, d);
}
Tween& scale(Transform& t, float end, float d) { return scale(t, glm::vec3(end), d); }

// Has no capture step: the start is fixed when the tween is made, whereas to() reads it once the
// delay has passed.
Tween& value(Object& owner, float from, float to, float d, std::function<void(float)> set) {
    return sys().add(
        std::make_unique<Tween>(&owner, d, nullptr, [from, to, set = std::move(set)](float k) { set(from + (to - from) * k); }));
}
Tween& value(Object& owner, const glm::vec2& from, const glm::vec2& to, float d, std::function<void(glm::vec2)> set) {
    return sys().add(
        std::make_unique<Tween>(&owner, d, nullptr, [from, to, set = std::move(set)](float k) { set(from + (to - from) * k); }));
}
Tween& value(Object& owner, const glm::vec3& from, const glm::vec3& to, float d, std::function<void(glm::vec3)> set) {
    return sys().add(
        std::make_unique<Tween>(&owner, d, nullptr, [from, to, set = std::move(set)](float k) { set(from + (to - from) * k); }));
}
Tween& to(Object& owner, std::function<float()> get, std::function<void(float)> set, float end, float d) {
    auto start = std::make_shared<float>(0.f);
    return sys().add(std::make_unique<Tween>(
        &owner, d, [start, get = std::move(get)] { *start = get(); },
        [start, set = std::move(set), end](float k) { set(*start + (end - *start) * k); }));
}
Tween& to(Object& owner, std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, const glm::vec2& end, float d) {
    auto start = std::make_shared<glm::vec2>(0.f);
    return sys().add(std::make_unique<Tween>(
        &owner, d, [start, get = std::move(get)] { *start = get(); },
        [start, set = std::move(set), end](float k) { set(*start + (end - *start) * k); }));
}
int kill(const Object& owner, bool complete) { return sys().kill_owned_by(&owner, complete); }
// Transform tweens belong to the entity, so this also ends other tweens that entity owns.
int kill(Transform& t, bool complete) { return sys().kill_owned_by(&t.entity(), complete); }
}  // namespace tween

}  // namespace engine
