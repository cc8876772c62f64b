#pragma once
// The reward path's step list, read from the shipped resource. Only the claims persist (in the
// profile), so a changed list in a new build reaches every player at once.
#include <string_view>
#include <vector>

#include "game/data/ConfigJson.h"
#include "game/features/RewardPathSession.h"

namespace GameFeatures {

class RewardPathSystem {
public:
    static constexpr std::string_view CONFIG_RESOURCE = "GameData/RewardPath/config";

    static RewardPathSystem& Instance();

    // Loads the list from the resource. A bad value is noted with the file and the key (in faults
    // when given, else in the log) and reads as 0; a missing or unreadable resource leaves the list
    // empty. Returns whether a list was loaded.
    bool InitReward(std::vector<ContentFault>* faults = nullptr);
    const RewardPathSession& GetSessionConfig() const { return mSessionConfig; }

    // The largest star requirement of the list (0 for an empty list): the path's goal.
    int GetMaxStarRequire() const;

    static RewardPathSession Parse(std::string_view text, const std::string& file, std::vector<ContentFault>* faults);

private:
    RewardPathSession mSessionConfig;
};

}  // namespace GameFeatures

// The app shell and the menus name it without the namespace.
using GameFeatures::RewardPathSystem;
