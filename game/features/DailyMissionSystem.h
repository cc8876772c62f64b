#pragma once
// The daily missions: loaded once per process, reset on a new UTC day, counting progress reported
// by the game and paying claimed rewards. Saved as "dm.abx" (Base64 of the list's JSON) in the data
// folder, in the same careful way as the profile: atomic writes, the previous good file kept as
// "dm.abx.bak", a damaged file moved aside and never written over.
#include <optional>
#include <string>
#include <string_view>

#include "game/features/DailyMissionConfig.h"
#include "game/features/eDailyMissionType.h"

namespace GameFeatures {

class DailyMissionSystem {
public:
    static constexpr std::string_view ConfigFilePath = "dm.abx";
    static constexpr std::string_view BACKUP_FILE = "dm.abx.bak";
    static constexpr std::string_view MISSION_RESOURCE = "GameData/dm";

    static DailyMissionSystem& Instance();

    // Loads the list (save file, else the resource) and resets it when its day is not today.
    void InitMissionConfig();
    DailyMissionConfig& GetConfig() { return mMissionConfig; }
    const DailyMissionConfig& GetConfig() const { return mMissionConfig; }
    // False when neither the save nor the resource gave a list (the game goes on without one).
    bool HasList() const { return mHasList; }

    // Adds progress to the first mission of the type, kept within 0..requirement. Does not save.
    void UpdateMissionProcess(eDailyMissionType type, int number);
    // An inventory spend (amount < 0): spent coins count toward the coin mission, saved at once.
    void OnItemSpent(int itemId, int amount);
    // Pays the mission's reward into the profile and saves both files. Completion and an earlier
    // claim are the menu's test, not this one's.
    void OnMissionRewardClaimed(int misionID);
    // Writes "dm.abx". False when nothing was written (no list, or the folder refused).
    bool SaveData();

    // The message for the player about a damaged mission file, once; nullopt when there is none.
    std::optional<std::string> TakeLoadNotice() { return std::exchange(mNotice, std::nullopt); }

    // "dm.abx" text <-> the list; nullopt for text that is not Base64 of a JSON object.
    static std::optional<DailyMissionConfig> Decode(std::string_view fileText);
    static std::string Encode(const DailyMissionConfig& config);

private:
    bool LoadFromSave();
    bool LoadFromResource();
    void ResetForNewDay(int dayOfYear, int year);

    DailyMissionConfig mMissionConfig;
    bool mHasList = false;
    std::optional<std::string> mNotice;
};

}  // namespace GameFeatures
