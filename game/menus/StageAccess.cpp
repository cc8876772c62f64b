#include "game/menus/StageAccess.h"

#include "game/data/PlayerProfile.h"

StageAccess::State StageAccess::Of(const PlayerProfile& profile, int stageId) {
    if (profile.GetBattleSaveByID(stageId)) return State::Won;
    return stageId == profile.GetCurrentBattleID() ? State::Next : State::Locked;
}

std::string StageAccess::UnlockCondition(const PlayerProfile& profile, int stageId) {
    const int next = profile.GetCurrentBattleID();
    const int before = stageId - 1;
    // A stage behind the next one that was never won (a profile from out-of-order play) opens
    // only when the stage before it is won, like any other.
    if (before <= next) return "Win stage " + std::to_string(before) + " first";
    return "Win stages " + std::to_string(next) + " to " + std::to_string(before) + " first";
}
