#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/ArmyType.h"
#include "game/data/ConfigJson.h"
#include "game/data/TroopAttribute.h"

// One troop type: identity, texts, picture and model paths, and the stats of every level.
class TroopConfig {
public:
    static constexpr int MAX_GENERATED_LEVEL = 30;

    void SetupBaseInfo(int id, ArmyType type, std::string name, std::string desc, std::string spritePath, std::string goPath,
                       int unlockCost);

    // Reads one troop file's "levelConfig" (a later entry for a level replaces an earlier one), then
    // generates levels 2-30. False when the table has no level 1: such a troop cannot be used.
    bool SetupDictionary(std::string_view jData);
    bool SetupDictionary(const ConfigNode& troopFile);

    // Levels 2..30 from level 1 by the growth rule of this troop's id. False without a level 1.
    bool TestGenData();

    // The shared table entry, or nullptr when the table has no such level.
    const TroopAttribute* GetConfigBylevel(int level) const;
    const std::map<int, TroopAttribute>& GetLevels() const { return mDictionaryAttribute; }

    int GetId() const { return mId; }
    ArmyType GetType() const { return mType; }
    const std::string& GetName() const { return mName; }
    const std::string& GetDescription() const { return mDescription; }
    const std::string& GetSpritePath() const { return mSpritePath; }
    const std::string& GetGamePrefabPath() const { return mGameObjPrefab; }
    int GetUnlockCost() const { return mUnlockCost; }

private:
    int mId = -1;
    ArmyType mType = ARMY_HUMAN;
    std::string mDescription = "Empty";
    std::string mSpritePath = "null";
    std::string mGameObjPrefab = "null";
    std::string mName = "Unknown Troop";
    int mUnlockCost = 0;
    std::map<int, TroopAttribute> mDictionaryAttribute;
};
