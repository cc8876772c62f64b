/*
 * Reads the reward path's steps from the JSON resource and keeps them for the menus. InitReward
 * loads the text and has Parse build a new list, which replaces the current one; until it has run,
 * the list is empty and GetMaxStarRequire gives 0.
 */
#include "game/features/RewardPathSystem.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace GameFeatures {
RewardPathSystem& RewardPathSystem::Instance() { return engine::Current<RewardPathSystem>::get("reward path"); }

RewardPathSession RewardPathSystem::Parse(std::string_view text, const std::string& file, std::vector<ContentFault>* faults) {
    const ConfigNode root = ConfigNode::Parse(text, file, faults);
    RewardPathSession s;
    s.mSesionId = root["mSesionId"].Int();
    for (const ConfigNode& n : root["mListItem"].Items()) {
        RewardPathItemConfig item;
        item.mID = n["mID"].Int();
        item.mStatus = n["mStatus"].Int();
        if (item.mStatus < 0 || item.mStatus > 2) {
            // The fault is recorded but the step stays in the list, as locked, so one bad status
            // doesn't cost the player the whole path.
            n["mStatus"].Fault("not a step status (0 locked, 1 open, 2 claimed); read as 0");
            item.mStatus = 0;
        }
        item.mInvenItemId = n["mInvenItemId"].Int();
        item.mNumberOfItem = n["mNumberOfItem"].Int();
        item.mStarRequire = n["mStarRequire"].Int();
        s.mListItem.push_back(item);
    }
    return s;
}

bool RewardPathSystem::InitReward(std::vector<ContentFault>* faults) {
    const std::string file = std::string(CONFIG_RESOURCE) + ".json";
    std::vector<ContentFault> local;
    // Parse always gets a list to fill; the local one is used, and logged below, only when the
    // caller passed none.
    std::vector<ContentFault>* sink = faults ? faults : &local;
    try {
        mSessionConfig = Parse(engine::resources::text(CONFIG_RESOURCE), file, sink);
    } catch (const std::exception& e) {
        engine::log::error(file, ": ", e.what(), "; the reward path has no steps");
        // Drops steps from an earlier load too, so a failed reload leaves no stale path.
        mSessionConfig = {};
        return false;
    }
    if (!faults)
        for (const ContentFault& f : local) engine::log::error(f.file, ": ", f.key, ": ", f.reason);
    if (mSessionConfig.mListItem.empty()) engine::log::error(file, ": mListItem: the reward path needs at least one step");
    return !mSessionConfig.mListItem.empty();
}

int RewardPathSystem::GetMaxStarRequire() const {
    int top = 0;
    // Scans every step, so the list need not be sorted by stars.
    for (const auto& item : mSessionConfig.mListItem) top = std::max(top, item.mStarRequire);
    return top;
}

}  // namespace GameFeatures
