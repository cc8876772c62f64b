#include "game/features/DailyMissionSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/Calendar.h"
#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/features/SavedConfigText.h"
#include "game/services/AnalyticsMng.h"

namespace GameFeatures {
DailyMissionSystem& DailyMissionSystem::Instance() { return engine::Current<DailyMissionSystem>::get("daily missions"); }

void DailyMissionSystem::OnItemSpent(int itemId, int amount) {
    if (itemId != ITEM_COIND) return;
    // -INT_MIN does not fit an int; the amount spent is counted up to the int range.
    const std::int64_t spent = -static_cast<std::int64_t>(amount);
    UpdateMissionProcess(MISSION_USE_COIN, static_cast<int>(std::min<std::int64_t>(spent, std::numeric_limits<int>::max())));
    SaveData();
}

std::optional<DailyMissionConfig> DailyMissionSystem::Decode(std::string_view fileText) {
    return DecodeConfigText<DailyMissionConfig>(fileText);
}

std::string DailyMissionSystem::Encode(const DailyMissionConfig& config) { return EncodeConfigText(config); }

void DailyMissionSystem::InitMissionConfig() {
    mHasList = engine::storage().exists(ConfigFilePath) ? LoadFromSave() : LoadFromResource();
    if (!mHasList) return;

    const engine::DateTime today = engine::Calendar::now_utc();
    // Any other day counts as new, earlier ones too (a clock set back, a new year's day 1).
    const bool otherYear = mMissionConfig.mYear != 0 && mMissionConfig.mYear != today.year;
    if (mMissionConfig.mDayOfYear != today.day_of_year || otherYear) {
        ResetForNewDay(today.day_of_year, today.year);
    } else if (mMissionConfig.mYear == 0) {
        mMissionConfig.mYear = today.year;  // an older file: today is its day, now with its year
    }
}

bool DailyMissionSystem::LoadFromSave() {
    engine::Storage& st = engine::storage();
    if (const auto text = st.read(ConfigFilePath)) {
        if (auto config = Decode(*text)) {
            mMissionConfig = std::move(*config);
            return true;
        }
    }

    // Keep the damaged file for the player (and for us), then fall back on the last good one.
    const std::optional<std::string> aside = st.move_aside(ConfigFilePath);
    const std::string kept = aside ? "It was kept as \"" + *aside + "\"." : "It could not be moved aside.";
    engine::log::error(ConfigFilePath, ": cannot be decoded or parsed; ", kept);

    const std::optional<std::string> backup = st.read(BACKUP_FILE);
    std::optional<DailyMissionConfig> restored = backup ? Decode(*backup) : std::nullopt;
    if (restored && aside) {
        // Written back at once, so the next start reads a file again.
        if (!st.write(ConfigFilePath, *backup)) engine::log::error(ConfigFilePath, ": could not restore the backup");
        mNotice = "Your daily missions file was damaged. " + kept + " Today's missions were restored from the last good copy.";
        mMissionConfig = std::move(*restored);
        return true;
    }
    mNotice = "Your daily missions file was damaged and no good copy was found. " + kept + " Today's missions start again.";
    return LoadFromResource();
}

bool DailyMissionSystem::LoadFromResource() {
    std::string text;
    try {
        text = engine::resources::text(MISSION_RESOURCE);
    } catch (const engine::resources::ResourceError& e) {
        engine::log::error(e.what());
        return false;
    }
    auto config = ParseConfigJson<DailyMissionConfig>(text);
    if (!config) {
        engine::log::error(MISSION_RESOURCE, ".json: not a JSON object with \"mListMission\"; no daily missions");
        return false;
    }
    mMissionConfig = std::move(*config);
    return true;
}

void DailyMissionSystem::ResetForNewDay(int dayOfYear, int year) {
    for (DailyMission& m : mMissionConfig.mListMission) {
        m.mCurrentProcess = 0;
        m.mClaimed = false;
    }
    mMissionConfig.mDayOfYear = dayOfYear;
    mMissionConfig.mYear = year;
    SaveData();
}

void DailyMissionSystem::UpdateMissionProcess(eDailyMissionType type, int number) {
    for (DailyMission& m : mMissionConfig.mListMission) {
        if (m.mType != static_cast<int>(type)) continue;
        // In 64 bits, and a negative requirement counts as 0, so neither end can overflow or invert.
        const std::int64_t sum = static_cast<std::int64_t>(m.mCurrentProcess) + number;
        const std::int64_t top = std::max(0, m.mRequirement);
        m.mCurrentProcess = static_cast<int>(std::clamp<std::int64_t>(sum, 0, top));
        return;  // later missions of the same type wait for this one's list position
    }
}

void DailyMissionSystem::OnMissionRewardClaimed(int misionID) {
    for (DailyMission& m : mMissionConfig.mListMission) {
        if (m.mId != misionID) continue;
        m.mClaimed = true;
        AnalyticsMng::Instance().LogUserPlayDoneDailyMission(m.mInvenItemID, m.mNumber);
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.GetInventoryProfile().AddItem(m.mInvenItemID, m.mNumber);
        profile.SaveProfile();
        break;
    }
    SaveData();
}

bool DailyMissionSystem::SaveData() {
    if (!mHasList) {
        // Writing an empty list would stand in for the real one at every later start.
        engine::log::warn(ConfigFilePath, ": no mission list loaded; not saved");
        return false;
    }
    engine::Storage& st = engine::storage();
    // The file being replaced becomes the backup when it is good; a damaged one is moved aside.
    if (const auto old = st.read(ConfigFilePath)) {
        if (Decode(*old)) {
            if (!st.write(BACKUP_FILE, *old)) engine::log::warn(BACKUP_FILE, ": could not keep the backup");
        } else if (!st.move_aside(ConfigFilePath)) {
            engine::log::error(ConfigFilePath, ": damaged and cannot be moved aside; not saving over it");
            return false;
        }
    }
    return st.write(ConfigFilePath, Encode(mMissionConfig));
}

}  // namespace GameFeatures
