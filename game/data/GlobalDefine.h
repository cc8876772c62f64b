#pragma once
// Game-wide constants, the Base64 layer of every save file, the icon lookups and the one table of
// every preference key the game keeps.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/eITEM_ID.h"

// Raised by GlobalDefine::Base64Decode for text that is not Base64.
class Base64Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class PrefType { Int, Float, String };

// One row of the preference table. hasDefault is false for keys that are written but never read.
struct PrefKeyDef {
    std::string_view key;  // a prefix for keys built from a number ("PortalSave_")
    PrefType type;
    bool hasDefault;
    std::int32_t intDefault;
    float floatDefault;
    std::string_view stringDefault;
    bool isPrefix;
};

class GlobalDefine {
public:
    static constexpr std::string_view ENEMY_SPAWNER_PREFAB_PATH = "Towers/EnemySpawner";
    static constexpr std::string_view PLAYER_SPAWNER_PREFAB_PATH = "Towers/PlayerTroopSpawner";
    static constexpr std::string_view ARMY_CONFIG_FILE = "GameData/ArmyConfig/armyConfig";
    static constexpr std::string_view FORM_CONFIG_FILE = "GameData/FormConfig/FormConfig";
    static constexpr std::string_view BATTLE_CONFIG_FILE = "GameData/BattleConfig/BattleConfig";
    static constexpr std::string_view PLAYER_PROFILE_FILE = "GameData/PlayerProfile/p";
    static constexpr std::string_view PROFILE_SAVE_FILE = "p.abx";

    // Seconds; plain statics so a tuning build can change them before a battle.
    static inline float SKILL_SPAWN_SPD_DURATION = 5.0f;
    static inline float SKILL_SPD_DURATION = 5.0f;

    static std::string Base64Encode(std::string_view plainText);
    // Throws Base64Error for text that is not Base64.
    static std::string Base64Decode(std::string_view base64EncodedData);
    // The same without the throw, for the loaders that keep a damaged file aside.
    static std::optional<std::string> TryBase64Decode(std::string_view base64EncodedData);

    static std::string GetIconPathByID(eITEM_ID id);
    static std::string GetSpriteFromBossID(int id);

    // --- preference keys ---
    static constexpr std::string_view PREF_FIRST_OPEN = "FirstOpen";
    static constexpr std::string_view PREF_FIRST_BATTLE = "FirstBattle";
    static constexpr std::string_view PREF_FIRST_INFINITY_BATTLE = "FirstInfinitiBattle";
    static constexpr std::string_view PREF_IS_DONE_INTRO = "IsDoneIntro";
    static constexpr std::string_view PREF_FIRST_LVL_PREFIX = "FirsLvl_";
    static constexpr std::string_view PREF_PORTAL2_UNLOCK = "portal2_Unlock";
    static constexpr std::string_view PREF_SKILL_LVL4_UNLOCK = "skillLvl4Unlock";
    static constexpr std::string_view PREF_PORTAL_SAVE_PREFIX = "PortalSave_";
    static constexpr std::string_view PREF_PLAYER_RATED = "PlayerRated";
    static constexpr std::string_view PREF_PLAYER_RATED_NEW = "PlayerRated_new";
    static constexpr std::string_view PREF_SOUND_VOLUME = "SoundVolume";
    static constexpr std::string_view PREF_MUSIC_VOLUME = "MusicVolum";
    static constexpr std::string_view PREF_LOGIN_GPS = "LoginGPS";
    static constexpr std::string_view PREF_LOG_IN = "LogIn";
    static constexpr std::string_view PREF_IDLE_REWARD_TIME = "IdleRewardTime";
    static constexpr std::string_view PREF_BEGINNER_PURCHASED = "BeginnerPurchased";
    static constexpr std::string_view PREF_USER_COIN = "UserCoin";
    static constexpr std::string_view PREF_USER_CASH = "UserCash";
    static constexpr std::string_view PREF_PLAYER_STAGE = "PlayerStage";
    static constexpr std::string_view PREF_ENE_INIT_LVL = "EneInitLvl";
    static constexpr std::string_view PREF_ENE_SPD_LVL = "EneSpdtLvl";

    // The stages whose first start sends the reach-stage event once.
    static const std::vector<int>& FirstLvlStages();
    // "FirsLvl_" + stage, "PortalSave_" + portal id: the plain decimal form of the number.
    static std::string FirstLvlKey(int stage);
    static std::string PortalSaveKey(int portalId);

    // Every key of the store with its type and the default its readers pass.
    static const std::vector<PrefKeyDef>& PreferenceKeys();
    static const PrefKeyDef* FindPreferenceKey(std::string_view key);  // resolves the prefixed keys too
};
