/*
 * Loads the roulette's counters, checks that they belong to the current UTC day and writes them
 * back to storage. InitRouletteConfig has to run before the counters are used: it fills
 * mSpinConfig from the save, its backup or the packaged resource, then lets ResetForNewDay replace
 * stale ones. Loading and saving share one rule: a file that does not decode is moved aside before
 * anything is written under its name. A damaged save also leaves a message in mNotice.
 */
#include "game/features/RouletteSystem.h"

#include <memory>

#include "engine/core/Calendar.h"
#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/data/GlobalDefine.h"
#include "game/features/SavedConfigText.h"

namespace GameFeatures {
RouletteSystem& RouletteSystem::Instance() { return engine::Current<RouletteSystem>::get("roulette"); }

std::optional<RouletteConfig> RouletteSystem::Decode(std::string_view fileText) { return DecodeConfigText<RouletteConfig>(fileText); }

std::string RouletteSystem::Encode(const RouletteConfig& config) { return EncodeConfigText(config); }

void RouletteSystem::InitRouletteConfig() {
    // With no file yet, LoadFromSave is skipped, so a first run gets no damage notice.
    if (!engine::storage().exists(ConfigFilePath) || !LoadFromSave()) LoadFromResource();

    const engine::DateTime today = engine::Calendar::now_utc();
    // Any other day counts as new, earlier ones too (a clock set back).
    const bool otherYear = mSpinConfig.mYear != 0 && mSpinConfig.mYear != today.year;
    // The built-in defaults have mDayOfYear 0, which no date has, so they are reset and saved here
    // too.
    if (mSpinConfig.mDayOfYear != today.day_of_year || otherYear) {
        ResetForNewDay(today.day_of_year, today.year);
    } else if (mSpinConfig.mYear == 0) {
        mSpinConfig.mYear = today.year;  // an older file: today is its day, now with its year
    }
}

// False sends InitRouletteConfig on to the resource. A file that exists but cannot be read is
// handled like one that does not decode.
bool RouletteSystem::LoadFromSave() {
    engine::Storage& st = engine::storage();
    if (const auto text = st.read(ConfigFilePath)) {
        if (auto config = Decode(*text)) {
            mSpinConfig = *config;
            return true;
        }
    }

    // Keep the damaged file, then fall back on the last good one.
    const std::optional<std::string> aside = st.move_aside(ConfigFilePath);
    const std::string kept = aside ? "It was kept as \"" + *aside + "\"." : "It could not be moved aside.";
    engine::log::error(ConfigFilePath, ": cannot be decoded or parsed; ", kept);

    const std::optional<std::string> backup = st.read(BACKUP_FILE);
    const std::optional<RouletteConfig> restored = backup ? Decode(*backup) : std::nullopt;
    // The backup is used only once the damaged file is out of the way, because restoring writes to
    // that same name.
    if (restored && aside) {
        if (!st.write(ConfigFilePath, *backup)) engine::log::error(ConfigFilePath, ": could not restore the backup");
        mNotice = "Your roulette file was damaged. " + kept + " Your spins were restored from the last good copy.";
        mSpinConfig = *restored;
        return true;
    }
    mNotice = "Your roulette file was damaged and no good copy was found. " + kept + " Today's spins start again.";
    return false;
}

void RouletteSystem::LoadFromResource() {
    // Defaults go in first, so a missing or unparsable resource still leaves complete counters.
    mSpinConfig = RouletteConfig{};
    std::string text;
    try {
        text = engine::resources::text(CONFIG_RESOURCE);
    } catch (const std::exception& e) {
        engine::log::error(e.what(), "; the roulette starts from a new day's spins");
        return;
    }
    // The resource is plain JSON, so it skips the Base64 step of Decode.
    if (auto config = ParseConfigJson<RouletteConfig>(text)) {
        mSpinConfig = *config;
    } else {
        engine::log::error(CONFIG_RESOURCE, ".json: not a JSON object of the roulette counters; a new day's spins are used");
    }
}

void RouletteSystem::ResetForNewDay(int dayOfYear, int year) {
    mSpinConfig.mFreeSpin = NEW_DAY_FREE_SPIN;
    mSpinConfig.mNumberAdsRemain = NEW_DAY_ADS;
    mSpinConfig.mMaxAds = NEW_DAY_ADS;
    mSpinConfig.mTotalSpin = 0;
    mSpinConfig.mDayOfYear = dayOfYear;
    mSpinConfig.mYear = year;
    SaveData();
}

bool RouletteSystem::SaveData() {
    engine::Storage& st = engine::storage();
    // The file being replaced becomes the backup when it is good; a damaged one is moved aside.
    if (const auto old = st.read(ConfigFilePath)) {
        // Only a save that decodes may replace the backup; otherwise damage would overwrite the
        // last good copy. A failed backup write is logged and the save goes on.
        if (Decode(*old)) {
            if (!st.write(BACKUP_FILE, *old)) engine::log::warn(BACKUP_FILE, ": could not keep the backup");
        } else if (!st.move_aside(ConfigFilePath)) {
            engine::log::error(ConfigFilePath, ": damaged and cannot be moved aside; not saving over it");
            return false;
        }
    }
    return st.write(ConfigFilePath, Encode(mSpinConfig));
}

}  // namespace GameFeatures
