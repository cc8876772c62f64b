#include "game/data/PlayerProfile.h"

#include <algorithm>

#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/data/DataEvents.h"
#include "game/data/GlobalDefine.h"

namespace {
PlayerProfileSlot& Slot() { return engine::Current<PlayerProfileSlot>::get("player profile"); }
}  // namespace

PlayerProfile& PlayerProfile::Instance() { return *Slot().live; }

std::optional<std::string> PlayerProfile::TakeLoadNotice() { return std::exchange(Slot().notice, std::nullopt); }

std::string PlayerProfile::ToJson() const { return engine::serial::to_json_string(*this); }

bool PlayerProfile::FromJson(std::string_view json, PlayerProfile& out) {
    PlayerProfile fresh;
    if (!engine::serial::from_json_string(json, fresh)) return false;
    out = std::move(fresh);
    return true;
}

std::unique_ptr<PlayerProfile> PlayerProfile::Decode(std::string_view fileText, std::string* problem) {
    auto refuse = [&](std::string why) -> std::unique_ptr<PlayerProfile> {
        if (problem) *problem = std::move(why);
        return nullptr;
    };
    const auto json = GlobalDefine::TryBase64Decode(fileText);
    if (!json) return refuse("the text is not Base64");
    std::string why;
    const std::optional<engine::ordered_json> tree = engine::json::try_parse(*json, &why);
    if (!tree) return refuse(why);
    if (!tree->is_object()) return refuse("the save is not a JSON object");
    // The game writes every member, so a save without one lost it: taken as it is, its defaults
    // would stand in for the player's progress, and the next save would rotate it into the backup.
    auto fresh = std::make_unique<PlayerProfile>();
    std::vector<std::string> faults = engine::serial::from_json_strict(*tree, *fresh);
    // Members newer than saves still in players' hands: their absence is an older save (read as
    // their defaults), not a lost member.
    static constexpr std::string_view kNewerMembers[] = {"mListRewardPathGoldClaimed"};
    std::erase_if(faults, [](const std::string& f) {
        for (std::string_view m : kNewerMembers)
            if (f == std::string(m) + ": missing") return true;
        return false;
    });
    if (!faults.empty()) {
        return refuse(faults.front() + (faults.size() > 1 ? " (and " + std::to_string(faults.size() - 1) + " more)" : ""));
    }
    return fresh;
}

namespace {
// Holds v to [lo, hi], naming it in changed when it was outside.
void Keep(int& v, int lo, int hi, const std::string& name, std::vector<std::string>& changed) {
    const int kept = std::clamp(v, lo, hi);
    if (kept == v) return;
    changed.push_back(name + " " + std::to_string(v) + " -> " + std::to_string(kept));
    v = kept;
}
}  // namespace

std::vector<std::string> PlayerProfile::KeepInRange() {
    std::vector<std::string> changed;
    Keep(mCurrentBattleID, 1, MAX_STAGE_ID, "mCurrentBattleID", changed);
    Keep(mHegistInfinitiBattle, 1, MAX_INFINITY_WAVE, "mHegistInfinitiBattle", changed);
    Keep(mNextLvlCost, 0, MAX_COUNT, "mNextLvlCost", changed);
    Keep(mNumOfInitialTroop, 0, MAX_INITIAL_TROOPS, "mNumOfInitialTroop", changed);
    for (std::size_t i = 0; i < mListWinBattle.size(); ++i) {
        Keep(mListWinBattle[i].mNumOfStar, 0, MAX_STARS, "mListWinBattle[" + std::to_string(i) + "].mNumOfStar", changed);
    }
    auto& armies = mArmy.GetListArmies();
    for (std::size_t i = 0; i < armies.size(); ++i) {
        const std::string at = "mArmy.mListArmies[" + std::to_string(i) + "].";
        Keep(armies[i].ArmyLevel, 0, MAX_LEVEL, at + "ArmyLevel", changed);
        Keep(armies[i].NumOfCards, 0, MAX_COUNT, at + "NumOfCards", changed);
    }
    auto& forms = mArmy.GetListForm();
    for (std::size_t i = 0; i < forms.size(); ++i) {
        Keep(forms[i].FormLevel, 0, MAX_LEVEL, "mArmy.mListForm[" + std::to_string(i) + "].FormLevel", changed);
    }
    auto& portals = mArmy.GetListPortal();
    for (std::size_t i = 0; i < portals.size(); ++i) {
        const std::string at = "mArmy.mListPortal[" + std::to_string(i) + "].";
        Keep(portals[i].mLevel, 0, MAX_LEVEL, at + "mLevel", changed);
        Keep(portals[i].unlockCost, 0, MAX_COUNT, at + "unlockCost", changed);
    }
    auto& items = mInventory.GetItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        Keep(items[i].mNumOfItem, 0, MAX_COUNT, "mInventory.mItemList[" + std::to_string(i) + "].mNumOfItem", changed);
    }
    return changed;
}

bool PlayerProfile::GiveStartingTroopIfNone() {
    if (!mArmy.GetListArmies().empty()) return false;
    const std::string file = std::string(GlobalDefine::PLAYER_PROFILE_FILE) + ".json";
    try {
        const ConfigNode root = ConfigNode::Parse(engine::resources::text(GlobalDefine::PLAYER_PROFILE_FILE), file);
        for (const ConfigNode& a : root["ArmyProfile"]["armies"].Items()) {
            mArmy.GetListArmies().emplace_back(a["troopId"].Int(), std::max(1, a["troopLevel"].Int()), a["numOfCards"].Int());
            return true;
        }
    } catch (const std::exception& e) {
        engine::log::error("starting troop: ", e.what());
    }
    // Without the resource, the first troop of the game.
    mArmy.GetListArmies().emplace_back(0, 1, 0);
    return true;
}

void PlayerProfile::ReplaceInstanceWith(std::unique_ptr<PlayerProfile> fresh) {
    // The resource decides which portals exist; the saved ones keep what the player bought.
    fresh->mArmy.InitPortalData();
    for (const std::string& change : fresh->KeepInRange()) engine::log::warn(GlobalDefine::PROFILE_SAVE_FILE, ": out of range: ", change);
    if (fresh->GiveStartingTroopIfNone()) {
        engine::log::warn(GlobalDefine::PROFILE_SAVE_FILE, ": no troop; the starting troop was given");
    }
    Slot().Replace(std::move(fresh));  // this very object lives on until the next load
}

void PlayerProfile::LoadData() {
    if (mInitialDone) return;
    mInitialDone = true;
    engine::Storage& st = engine::storage();
    const std::string_view saveFile = GlobalDefine::PROFILE_SAVE_FILE;
    // Tried once a run, before the player plays: a folder that takes no file (read-only, full,
    // gone) is told now rather than after the first battle won for nothing.
    if (!st.write(WRITE_CHECK_FILE, "") || !st.remove(WRITE_CHECK_FILE)) TellCannotSave();

    if (!st.exists(saveFile)) {
        if (RestoreMissingSave()) return;
        IniPlayerProfile(engine::resources::text(GlobalDefine::PLAYER_PROFILE_FILE));
        return;
    }
    const std::optional<std::string> text = st.read(saveFile);
    std::string problem = "it cannot be read";
    if (text) {
        if (auto fresh = Decode(*text, &problem)) {
            ReplaceInstanceWith(std::move(fresh));
            return;
        }
    }

    // The save cannot be read whole. Keep it for the player (and for us), then fall back on the
    // last good save, and only without one on a new profile.
    const std::optional<std::string> aside = st.move_aside(saveFile);
    const std::string kept = aside ? "It was kept as \"" + *aside + "\"." : "It could not be moved aside.";
    engine::log::error(saveFile, ": damaged: ", problem, "; ", kept);

    const std::optional<std::string> backup = st.read(BACKUP_FILE);
    std::unique_ptr<PlayerProfile> restored = backup ? Decode(*backup) : nullptr;
    if (restored && aside) {
        // Written back at once, so the next load reads a file again instead of building the
        // initial profile on top of a file-read one.
        if (!st.write(saveFile, *backup)) engine::log::error(saveFile, ": could not restore the backup");
        Slot().notice = "Your save file was damaged. " + kept + " Your progress was restored from the last good save.";
        ReplaceInstanceWith(std::move(restored));
        return;
    }
    Slot().notice = "Your save file was damaged and no good copy was found. " + kept + " A new game was started.";
    // When the damaged file could not be moved, SaveProfile still refuses to write over it.
    IniPlayerProfile(engine::resources::text(GlobalDefine::PLAYER_PROFILE_FILE));
}

bool PlayerProfile::RestoreMissingSave() {
    engine::Storage& st = engine::storage();
    const std::string_view saveFile = GlobalDefine::PROFILE_SAVE_FILE;
    // No save but a backup: the save was lost (removed by hand, a cleaning tool, a card taken out
    // mid-write). The backup holds the player's progress; a new game would hide it and, two saves
    // later, write over it.
    const std::optional<std::string> backup = st.read(BACKUP_FILE);
    if (!backup) return false;
    if (auto restored = Decode(*backup)) {
        if (!st.write(saveFile, *backup)) engine::log::error(saveFile, ": could not restore the backup");
        engine::log::warn(saveFile, ": missing; restored from ", BACKUP_FILE);
        Slot().notice = "Your save file was missing. Your progress was restored from the last good save.";
        ReplaceInstanceWith(std::move(restored));
        return true;
    }
    // A damaged backup alone is kept aside, where the saves of the new game cannot reach it.
    const std::optional<std::string> aside = st.move_aside(BACKUP_FILE);
    const std::string kept = aside ? "It was kept as \"" + *aside + "\"." : "It could not be moved aside.";
    engine::log::error(saveFile, ": missing, and ", BACKUP_FILE, " cannot be decoded or parsed; ", kept);
    Slot().notice = "Your save file was missing and its backup was damaged. " + kept + " A new game was started.";
    return false;
}

bool PlayerProfile::SaveProfile() {
    engine::Storage& st = engine::storage();
    const std::string_view saveFile = GlobalDefine::PROFILE_SAVE_FILE;
    const std::string text = GlobalDefine::Base64Encode(Instance().ToJson());

    // The file being replaced becomes the backup when it is a good save; a damaged one is moved
    // aside rather than overwritten.
    if (const auto old = st.read(saveFile)) {
        if (Decode(*old)) {
            // A damaged backup (left by an older build, or by a damaged pair found at load) is
            // kept aside rather than written over.
            if (const auto bak = st.read(BACKUP_FILE); bak && !Decode(*bak)) st.move_aside(BACKUP_FILE);
            if (!st.write(BACKUP_FILE, *old)) engine::log::warn(BACKUP_FILE, ": could not keep the backup");
        } else if (!st.move_aside(saveFile)) {
            engine::log::error(saveFile, ": damaged and cannot be moved aside; not saving over it");
            return false;
        }
    }
    if (st.write(saveFile, text)) return true;
    TellCannotSave();
    return false;
}

void PlayerProfile::TellCannotSave() {
    PlayerProfileSlot& slot = Slot();
    if (slot.toldCannotSave) return;
    slot.toldCannotSave = true;
    const std::string why = engine::storage().first_write_failure().value_or("the data folder cannot be written");
    const std::string told = "Your progress cannot be saved: " + why +
                             ". Free some space or make the folder writable; until then, what you win is lost when the game closes.";
    slot.notice = slot.notice ? *slot.notice + "\n\n" + told : told;
}

void PlayerProfile::IniPlayerProfile(std::string_view jData) {
    const ConfigNode root = ConfigNode::Parse(jData, std::string(GlobalDefine::PLAYER_PROFILE_FILE) + ".json");
    mInventory.InitInventory(root["Inventory"]);
    mArmy.InitArmyData(root["ArmyProfile"]);
}

void PlayerProfile::InitInventoryProfile(std::string_view jData) { mInventory.InitInventory(jData); }
void PlayerProfile::InitArmyProfile(std::string_view jData) { mArmy.InitArmyData(jData); }

void PlayerProfile::WinBattle(int id, int star) {
    DataEvents* events = engine::Current<DataEvents>::find();
    for (BattleSave& save : mListWinBattle) {
        if (save.mId != id) continue;
        const int before = save.mNumOfStar;
        // A replay won with fewer stars keeps the better result: the star total never goes down.
        save.mNumOfStar = std::max(before, star);
        if (events) events->stageWon.invoke(id, false, before, star, GetTotalBattleSaveStar());
        return;
    }
    mListWinBattle.emplace_back(id, star);
    mCurrentBattleID = id + 1;
    if (events) events->stageWon.invoke(id, true, 0, star, GetTotalBattleSaveStar());
}

const BattleSave* PlayerProfile::GetBattleSaveByID(int id) const {
    for (const BattleSave& s : mListWinBattle) {
        if (s.mId == id) return &s;
    }
    return nullptr;
}

int PlayerProfile::GetTotalBattleSaveStar() const {
    int total = 0;
    for (const BattleSave& s : mListWinBattle) total += s.mNumOfStar;
    return total;
}

bool PlayerProfile::IsRewardPathItemClaimed(int itemId, bool goldTrack) const {
    const std::vector<int>& claimed = goldTrack ? mListRewardPathGoldClaimed : mListRewardPathClaimed;
    return std::find(claimed.begin(), claimed.end(), itemId) != claimed.end();
}

void PlayerProfile::UnlockHero(int id) {
    if (!IsHeroUnlocked(id)) mListHerosUnlocked.push_back(id);
}

bool PlayerProfile::IsHeroUnlocked(int id) const {
    return std::find(mListHerosUnlocked.begin(), mListHerosUnlocked.end(), id) != mListHerosUnlocked.end();
}

InventoryItemDef* PlayerProfile::GetItemByIdAndObjectType(int id, eGameObjectType type) {
    if (type != GAME_OBJECT_TROOP || id < 0 || id > 4) return nullptr;
    return mInventory.GetItemDefByID(static_cast<eITEM_ID>(ITEM_CARD_TROOP_SPEADMAN + id));
}
