/*
 * Supplies the game-wide lookups: Base64 text conversion, icon paths, and the preference keys with
 * their types and defaults. The number-based keys are built here by appending a decimal to a
 * prefix, and FindPreferenceKey goes the other way, from a full key back to the row that describes
 * it. The stage list and the key table are function-local statics, built on the first call and
 * shared by later ones, so references and pointers into them stay valid while the game runs.
 */
#include "game/data/GlobalDefine.h"

#include "engine/io/Base64.h"

std::string GlobalDefine::Base64Encode(std::string_view plainText) { return engine::base64::encode(plainText); }

std::string GlobalDefine::Base64Decode(std::string_view base64EncodedData) {
    auto out = engine::base64::decode(base64EncodedData);
    if (!out) throw Base64Error("the text is not valid Base64");
    // *out is not a plain local name, so without the move the decoded text would be copied.
    return std::move(*out);
}

std::optional<std::string> GlobalDefine::TryBase64Decode(std::string_view base64EncodedData) {
    return engine::base64::decode(base64EncodedData);
}

std::string GlobalDefine::GetIconPathByID(eITEM_ID id) {
    switch (id) {
        case ITEM_BOOK:
            return "UI/ItemsIcon/icon_book";
        case ITEM_CASH:
            return "UI/ItemsIcon/icon_gem";
        // An id other than the book and cash shows the gold icon, so a new item needs its own
        // case.
        default:
            return "UI/ItemsIcon/icon_gold";
    }
}

std::string GlobalDefine::GetSpriteFromBossID(int id) {
    switch (id) {
        case 0:
        case 1:
            return "Charactors/Orcs/Icon/Orc_axe";
        case 2:
            return "Charactors/Orcs/Icon/Orc_Berserker";
        case 3:
            return "Charactors/Orcs/Icon/Orc_hogRider";
        case 4:
            return "Charactors/Orcs/Icon/Orc_tank";
        case 5:
            return "Charactors/Orcs/Icon/Orc_DrakeFly";
        // An unknown boss gets an empty path, with no fallback picture as the item icons have.
        default:
            return "";
    }
}

const std::vector<int>& GlobalDefine::FirstLvlStages() {
    static const std::vector<int> stages{2, 3, 4, 6, 8, 10, 15, 20, 30, 50};
    return stages;
}

std::string GlobalDefine::FirstLvlKey(int stage) { return std::string(PREF_FIRST_LVL_PREFIX) + std::to_string(stage); }

std::string GlobalDefine::PortalSaveKey(int portalId) { return std::string(PREF_PORTAL_SAVE_PREFIX) + std::to_string(portalId); }

const std::vector<PrefKeyDef>& GlobalDefine::PreferenceKeys() {
    using P = PrefType;
    static const std::vector<PrefKeyDef> keys{
        {PREF_FIRST_OPEN, P::Int, true, 0, 0.f, "", false},
        {PREF_FIRST_BATTLE, P::Int, true, 0, 0.f, "", false},
        {PREF_FIRST_INFINITY_BATTLE, P::Int, true, 0, 0.f, "", false},
        {PREF_IS_DONE_INTRO, P::Int, false, 0, 0.f, "", false},
        {PREF_FIRST_LVL_PREFIX, P::Int, true, 0, 0.f, "", true},
        {PREF_PORTAL2_UNLOCK, P::Int, true, 0, 0.f, "", false},
        {PREF_SKILL_LVL4_UNLOCK, P::Int, true, 0, 0.f, "", false},
        {PREF_PORTAL_SAVE_PREFIX, P::Int, true, 0, 0.f, "", true},
        {PREF_PLAYER_RATED, P::Int, true, 0, 0.f, "", false},
        {PREF_PLAYER_RATED_NEW, P::Int, true, 0, 0.f, "", false},
        {PREF_SOUND_VOLUME, P::Float, true, 0, 1.f, "", false},
        {PREF_MUSIC_VOLUME, P::Float, true, 0, 1.f, "", false},
        {PREF_LOGIN_GPS, P::Int, true, 1, 0.f, "", false},
        {PREF_LOG_IN, P::Int, false, 0, 0.f, "", false},
        {PREF_IDLE_REWARD_TIME, P::String, true, 0, 0.f, "null", false},
        {PREF_BEGINNER_PURCHASED, P::Int, false, 0, 0.f, "", false},
        {PREF_USER_COIN, P::Int, true, 0, 0.f, "", false},
        {PREF_USER_CASH, P::Int, true, 0, 0.f, "", false},
        {PREF_PLAYER_STAGE, P::Int, true, 1, 0.f, "", false},
        {PREF_ENE_INIT_LVL, P::Int, true, 1, 0.f, "", false},
        {PREF_ENE_SPD_LVL, P::Int, true, 1, 0.f, "", false},
    };
    return keys;
}

// Exact keys are tried first, then prefixes. "PortalSave_12" returns the row whose key is
// "PortalSave_", so a caller must not take def.key for the full key.
const PrefKeyDef* GlobalDefine::FindPreferenceKey(std::string_view key) {
    for (const auto& def : PreferenceKeys()) {
        if (!def.isPrefix && def.key == key) return &def;
    }
    for (const auto& def : PreferenceKeys()) {
        // The size test rejects a bare prefix and guarantees that digits[0] below exists.
        if (!def.isPrefix || key.size() <= def.key.size() || key.substr(0, def.key.size()) != def.key) continue;
        const std::string_view digits = key.substr(def.key.size());
        // "PortalSave_0" passes but "PortalSave_07" does not, since std::to_string writes no
        // leading zero.
        bool plain = !(digits.size() > 1 && digits[0] == '0');
        std::size_t start = digits[0] == '-' ? 1 : 0;
        if (start == digits.size()) plain = false;
        for (std::size_t i = start; i < digits.size(); ++i) plain = plain && digits[i] >= '0' && digits[i] <= '9';
        if (plain) return &def;
    }
    return nullptr;
}
