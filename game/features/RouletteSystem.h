#pragma once
// The roulette's daily counters: loaded once per process, reset on a new UTC day. Saved as
// "lr.abx" (Base64 of the counters' JSON) in the data folder the careful way the profile is: atomic
// writes, the previous good file kept as "lr.abx.bak", a damaged file moved aside and never
// written over.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/features/RouletteConfig.h"

namespace GameFeatures {

class RouletteSystem {
public:
    static constexpr std::string_view ConfigFilePath = "lr.abx";
    static constexpr std::string_view BACKUP_FILE = "lr.abx.bak";
    static constexpr std::string_view CONFIG_RESOURCE = "GameData/RouletteConfig";

    // A new day's counters.
    static constexpr int NEW_DAY_FREE_SPIN = 1;
    static constexpr int NEW_DAY_ADS = 8;

    static RouletteSystem& Instance();

    // Reads the save (else the resource, else the new-day values) and resets the counters when
    // their day is not today. The day is compared only here, once per process.
    void InitRouletteConfig();
    RouletteConfig& GetConfig() { return mSpinConfig; }
    const RouletteConfig& GetConfig() const { return mSpinConfig; }
    // Writes "lr.abx"; false when nothing was written.
    bool SaveData();

    // The message for the player about a damaged roulette file, once; nullopt when there is none.
    std::optional<std::string> TakeLoadNotice() { return std::exchange(mNotice, std::nullopt); }

    // "lr.abx" text <-> counters; nullopt for text that is not Base64 of a JSON object.
    static std::optional<RouletteConfig> Decode(std::string_view fileText);
    static std::string Encode(const RouletteConfig& config);

private:
    bool LoadFromSave();
    void LoadFromResource();
    void ResetForNewDay(int dayOfYear, int year);

    RouletteConfig mSpinConfig;
    std::optional<std::string> mNotice;
};

}  // namespace GameFeatures

// The app shell and the menus name it without the namespace.
using GameFeatures::RouletteSystem;
