#pragma once
// One button of the Stages grid: the stage's number, its stars once won, a mark on the next stage
// and a padlock on a locked one. A tap on a won stage or the next one opens the stage's popup; a
// locked one is refused with what opens it.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/menus/StageAccess.h"

class LevelIconCtrl : public engine::Behaviour {
public:
    int mLevelId = -1;
    // What a tap on an open stage does, handed down by the stage list: the stage's popup.
    std::function<void(int levelId)> mOnClick;

    // Scene-set on the template: the row of three star slots (each with a lit child), the next
    // stage's mark, the lock overlay (with its LockedSlot) and the plate pictures by state.
    engine::Ref<engine::Entity> mStars;
    engine::Ref<engine::Entity> mNextMark;
    engine::Ref<engine::Entity> mLock;
    std::string mWonSprite, mNextSprite, mLockedSprite;

    // Shows the stage as won (with its stars), next or locked.
    void ShowState(StageAccess::State state, int stars);
    StageAccess::State GetState() const { return mState; }
    int LitStars() const;

    void OnClick();

private:
    StageAccess::State mState = StageAccess::State::Locked;
};
