#pragma once
// The campaign's stage table, in file order (the main map's order).
#include <deque>
#include <string_view>
#include <vector>

#include "game/data/BattleConfig.h"
#include "game/data/ConfigJson.h"

class BattleConfigMng {
public:
    static BattleConfigMng& Instance();

    // Loads the table once per process; a second call changes nothing, also after a failed load
    // (the stages read before the failure stay).
    void InitBattleConfig(std::string_view filePath, std::vector<ContentFault>* faults = nullptr);

    // The first stage with that id, or nullptr.
    const BattleConfig* GetBattleById(int id) const;
    const std::deque<BattleConfig>& GetListBattle() const { return mListBattleConfig; }
    bool IsInitDone() const { return mInitDone; }

private:
    std::deque<BattleConfig> mListBattleConfig;
    bool mInitDone = false;
};
