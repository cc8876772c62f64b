#pragma once
// The player's whole persisted progress, saved as "p.abx" in the data folder: the standard Base64
// text of the compact JSON of the saved fields below, in declaration order.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Serializer.h"
#include "game/data/ArmyProfile.h"
#include "game/data/BattleSave.h"
#include "game/data/Inventory.h"
#include "game/data/eITEM_ID.h"

class PlayerProfile {
public:
    // The previous good save, kept beside "p.abx" by every save.
    static constexpr std::string_view BACKUP_FILE = "p.abx.bak";
    // Written and removed by each run's first load, to find a folder that takes no file.
    static constexpr std::string_view WRITE_CHECK_FILE = ".write-check";

    // The live profile of the run's context. Loading may replace it: fetch it at the time of use.
    static PlayerProfile& Instance();

    // Loads the live profile: from "p.abx" when it exists (a fresh object replaces Instance, so the
    // next call reads the file again), else from the backup when only that exists, else from the
    // initial profile resource. A file that cannot be decoded or parsed is moved aside, never lost;
    // the backup is restored in its place when it is good, otherwise the player starts from the
    // initial profile. Whenever a file was missing or damaged the player is told once
    // (TakeLoadNotice).
    void LoadData();
    // Writes Instance (whichever object this is) atomically, keeping the previous save as the
    // backup when it reads back whole (a damaged one is moved aside instead). False when the data
    // folder could not be written (the old save is then untouched); the first such failure of a run
    // becomes the notice for the player (TakeLoadNotice), since a read-only, full or vanished
    // folder would otherwise lose the whole session without a word.
    bool SaveProfile();

    // The message for the player about a damaged save, once; nullopt when there is none.
    static std::optional<std::string> TakeLoadNotice();

    void IniPlayerProfile(std::string_view jData);
    void InitInventoryProfile(std::string_view jData);
    void InitArmyProfile(std::string_view jData);

    ArmyProfile& GetArmyProfile() { return mArmy; }
    const ArmyProfile& GetArmyProfile() const { return mArmy; }
    Inventory& GetInventoryProfile() { return mInventory; }
    const Inventory& GetInventoryProfile() const { return mInventory; }

    // Records a victory (1..3 stars; a replay keeps the better of its two results) and tells the
    // context's stageWon listeners; the caller saves afterwards.
    void WinBattle(int id, int star);
    int GetCurrentBattleID() const { return mCurrentBattleID; }
    const BattleSave* GetBattleSaveByID(int id) const;
    int GetTotalBattleSaveStar() const;
    const std::vector<BattleSave>& GetListWinBattle() const { return mListWinBattle; }

    // The two tracks of a step are claimed apart: the normal track's ids are the list older saves
    // hold, the gold track keeps its own.
    void ClaimRewardPathItem(int itemid, bool goldTrack = false) {
        (goldTrack ? mListRewardPathGoldClaimed : mListRewardPathClaimed).push_back(itemid);
    }
    bool IsRewardPathItemClaimed(int itemId, bool goldTrack = false) const;

    void UnlockHero(int id);
    bool IsHeroUnlocked(int id) const;
    void SetCurrentHero(int id) { mCurrentHero = id; }
    int GetCurrentHero() const { return mCurrentHero; }

    void SetHighestInfinity(int level) { mHegistInfinitiBattle = level; }
    int GetHighestInfinity() const { return mHegistInfinitiBattle; }

    void SetInitTroopID(int id) { mCurrentInitiTroopId = id; }
    int GetInitTroopID() const { return mCurrentInitiTroopId; }
    void SetTotalInitTroop(int n) { mNumOfInitialTroop = n; }
    int GetTotalInitTroop() const { return mNumOfInitialTroop; }
    void SetNextLvlInitTroop(int cost) { mNextLvlCost = cost; }
    int GetNextLvlUpdateInitTroop() const { return mNextLvlCost; }

    // The card row of troops 0-4 (items 3-7); nullptr for anything else.
    InventoryItemDef* GetItemByIdAndObjectType(int id, eGameObjectType type);

    // The save file's JSON document and back (the data save-decode/-encode tools use the same).
    std::string ToJson() const;
    // False, leaving out untouched, when the text is not a JSON object.
    static bool FromJson(std::string_view json, PlayerProfile& out);

    bool IsInitialDone() const { return mInitialDone; }

    // Holds every saved number to what it can mean, so that arithmetic on it stays in the int range:
    // a stage id of -2^31 or a star count of 2^31-1 (a damaged or edited save) would overflow in
    // the stage build and the star total. Each value changed is named ("mCurrentBattleID -2147483648
    // -> 1"). Values within range are never touched.
    std::vector<std::string> KeepInRange();
    // A profile without a single troop would start battles nobody fights, which never end: it gets
    // the initial profile's first troop. True when it had to.
    bool GiveStartingTroopIfNone();

    // Bounds of the saved numbers.
    static constexpr int MAX_STAGE_ID = 100000;
    static constexpr int MAX_STARS = 3;
    static constexpr int MAX_LEVEL = 1000;
    static constexpr int MAX_COUNT = 1'000'000'000;  // cards and items
    static constexpr int MAX_INITIAL_TROOPS = 1000;  // troops a battle opens with
    static constexpr int MAX_INFINITY_WAVE = 10'000'000;

private:
    // Decoded and parsed "p.abx"-style text holding every saved member with its type, or nullptr
    // (with the first fault in *problem) when it is damaged or lost members.
    static std::unique_ptr<PlayerProfile> Decode(std::string_view fileText, std::string* problem = nullptr);
    void ReplaceInstanceWith(std::unique_ptr<PlayerProfile> fresh);
    // Makes "progress cannot be saved" the player's notice, once a run.
    static void TellCannotSave();
    // "p.abx" is missing: restores a good backup (true), or keeps a damaged one aside (false).
    bool RestoreMissingSave();

    ArmyProfile mArmy;
    Inventory mInventory;
    bool mInitialDone = false;
    std::vector<BattleSave> mListWinBattle;
    int mCurrentBattleID = 1;
    std::vector<int> mListRewardPathClaimed;  // written as an empty array while nothing is claimed
    int mHegistInfinitiBattle = 1;
    std::vector<int> mListHerosUnlocked;
    int mCurrentHero = -1;
    int mCurrentInitiTroopId = 0;
    int mNextLvlCost = 300;
    int mNumOfInitialTroop = 5;
    std::vector<int> mListRewardPathGoldClaimed;  // absent from saves of older builds: nothing claimed

public:
    PL_SERIALIZE(PlayerProfile, mArmy, mInventory, mListWinBattle, mCurrentBattleID, mListRewardPathClaimed, mHegistInfinitiBattle,
                 mListHerosUnlocked, mCurrentHero, mCurrentInitiTroopId, mNextLvlCost, mNumOfInitialTroop, mListRewardPathGoldClaimed)
};

// Where a run keeps its live profile (the game context owns one and installs it).
struct PlayerProfileSlot {
    std::unique_ptr<PlayerProfile> live = std::make_unique<PlayerProfile>();
    // The profile replaced by the last load stays alive one load longer, so a caller that held a
    // reference across a LoadData reads old data instead of freed memory.
    std::unique_ptr<PlayerProfile> retired;
    std::optional<std::string> notice;
    bool toldCannotSave = false;  // the player hears once per run that progress cannot be saved

    void Replace(std::unique_ptr<PlayerProfile> fresh) {
        retired = std::move(live);
        live = std::move(fresh);
    }
};
