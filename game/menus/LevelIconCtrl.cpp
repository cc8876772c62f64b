/*
 * Draws the state of one stage button and passes its taps on. ShowState only displays the state it
 * is handed, while OnClick asks the profile again and either calls mOnClick or has LockedSlot
 * refuse.
 */
#include "game/menus/LevelIconCtrl.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/data/PlayerProfile.h"
#include "game/menus/LockedSlot.h"

void LevelIconCtrl::ShowState(StageAccess::State state, int stars) {
    mState = state;
    const bool won = state == StageAccess::State::Won;
    const bool locked = state == StageAccess::State::Locked;
    if (auto* b = entity().get_component<engine::ui::Button>()) b->set_interactable(!locked);
    if (auto* img = entity().get_component<engine::ui::Image>()) {
        const std::string& sprite = won ? mWonSprite : locked ? mLockedSprite : mNextSprite;
        // Without a sprite for the state the plate keeps its present picture.
        if (!sprite.empty()) img->sprite = sprite;
    }
    if (engine::Entity* row = mStars.get()) {
        row->set_active(won);
        for (int i = 0; i < row->transform().child_count(); ++i) {
            engine::Transform* slot = row->transform().child(i);
            // Child 0 of a slot is its lit star: with 2 stars, slots 0 and 1 are lit and slot 2 is
            // dark.
            if (slot->child_count() > 0) slot->child(0)->entity().set_active(won && i < stars);
        }
    }
    if (mNextMark) mNextMark->set_active(state == StageAccess::State::Next);
    if (mLock) mLock->set_active(locked);
}

int LevelIconCtrl::LitStars() const {
    const engine::Entity* row = mStars.get();
    // Counts what is switched on in the scene, not a stored number; a hidden row counts as 0.
    if (!row || !row->active_self()) return 0;
    int n = 0;
    for (engine::Transform* slot : row->transform().children())
        if (slot->child_count() > 0) n += slot->child(0)->entity().active_self() ? 1 : 0;
    return n;
}

void LevelIconCtrl::OnClick() {
    // Asked of the profile at the tap: a stage is never opened on a state shown before a win.
    const PlayerProfile& profile = PlayerProfile::Instance();
    if (!StageAccess::IsOpen(profile, mLevelId)) {
        LockedSlot::Refuse(entity(), StageAccess::UnlockCondition(profile, mLevelId));
        return;
    }
    if (mOnClick) mOnClick(mLevelId);
}
