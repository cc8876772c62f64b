/*
 * Folds everything queued since the previous call into one frame's state, so a lone finger's press
 * and release arriving together set both mDown and mUp and leave nothing held.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::begin_frame() {
    mDown = mUp = false;
    mFrameEvents.swap(mQueued);
    // After the swap this holds the previous frame's events, which must go before new ones are
    // queued.
    mQueued.clear();
    for (const auto& e : mFrameEvents) {
        mPos = e.position;
        switch (e.type) {
            case PointerEvent::Type::Down:
                if (std::find(mFingers.begin(), mFingers.end(), e.finger) == mFingers.end()) mFingers.push_back(e.finger);
                mDown = true;
                mHeld = true;
                mDownPos = e.position;
                break;
            case PointerEvent::Type::Up:
                mFingers.erase(std::remove(mFingers.begin(), mFingers.end(), e.finger), mFingers.end());
                mUp = true;
                // With fingers 0 and 1 down, lifting 0 keeps the pointer held until 1 lifts.
                mHeld = !mFingers.empty();
                break;
            case PointerEvent::Type::Move:
                break;
        }
    }
    mTouches = static_cast<int>(mFingers.size());
    mKeysDown.clear();
    for (const auto& k : mQueuedKeys)
        if (k.down) mKeysDown.push_back(k.key);
    mQueuedKeys.clear();
}

bool Input::key_down(int key) const { return std::find(mKeysDown.begin(), mKeysDown.end(), key) != mKeysDown.end(); }

}  // namespace engine
