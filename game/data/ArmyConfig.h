#pragma once
// The static tables of troop types and formations, read once from the content and never changed.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/ConfigJson.h"
#include "game/data/FormConfig.h"
#include "game/data/TroopConfig.h"

class ArmyConfig {
public:
    // The run context's tables: empty until the two loaders fill them.
    static ArmyConfig& Instance();

    // Loads the troop index and each troop file it names, in index order, appending to the table.
    // A troop file that is missing or has no level 1 is skipped and reported (to faults when given,
    // else to the log).
    void InitTroopData(std::string_view filePath, std::vector<ContentFault>* faults = nullptr);
    void InitFormData(std::string_view filePath, std::vector<ContentFault>* faults = nullptr);

    // First match in load order, or nullptr.
    const TroopConfig* GetTroopConfigById(int id) const;
    const TroopConfig* GetTroopConfigByName(std::string_view name) const;
    const FormConfig* GetFormConfigById(int formId) const;

    // The tables in load order (a second load appends a second copy behind the first).
    const std::deque<TroopConfig>& GetTroops() const { return nArmyConfig; }
    const std::deque<FormConfig>& GetForms() const { return mFormConfig; }

private:
    // Deques keep every entry where it is when the Infinity roster loads the tables again, so a
    // pointer taken before stays good.
    std::deque<TroopConfig> nArmyConfig;
    std::deque<FormConfig> mFormConfig;
};
