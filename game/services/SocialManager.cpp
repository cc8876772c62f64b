/*
 * Keeps sign-in, scores and achievements in one JSON file. Each operation loads the whole file,
 * changes its own part and writes it all back, so the file, not this object, holds the state
 * between calls. The object itself keeps only the signed-in flag and the report counters. Failed
 * writes are logged or passed over, and the game goes on.
 */
#include "game/services/SocialManager.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Calendar.h"
#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/data/GlobalDefine.h"

namespace GameFeatures {
namespace {
// A damaged services file is kept aside and the services start empty: a lost high score must
// never stop a battle from ending.
nlohmann::json Load() {
    auto& st = engine::storage();
    const auto text = st.read(SocialManager::SERVICES_FILE);
    if (!text) return nlohmann::json::object();
    if (auto j = engine::json::try_parse(*text); j && j->is_object()) return nlohmann::json(*j);
    // Moved away before anything is saved, since the next Save would otherwise overwrite the
    // damaged file and lose what could still be recovered from it.
    const auto aside = st.move_aside(SocialManager::SERVICES_FILE);
    engine::log::warn(SocialManager::SERVICES_FILE, ": damaged, kept as ", aside.value_or("(could not move)"));
    return nlohmann::json::object();
}

// False when the file could not be written; the callers decide whether that matters.
bool Save(const nlohmann::json& j) { return engine::storage().write(SocialManager::SERVICES_FILE, j.dump(1)); }
}  // namespace

SocialManager& SocialManager::GetInstance() { return engine::Current<SocialManager>::get("game services"); }

// Reads the settings anew on each call. Whatever goes wrong, the caller gets a usable identifier:
// the setting's own name.
std::string SocialManager::GetServiceId(std::string_view settingName) {
    const std::string name(settingName);
    std::string text;
    // A missing resource is only a warning, while a resource that is present but malformed is
    // logged as an error below.
    try {
        text = engine::resources::text(SETTINGS_RESOURCE);
    } catch (const engine::resources::ResourceError& e) {
        engine::log::warn(e.what(), "; using \"", name, "\" as its own identifier");
        return name;
    }
    const nlohmann::json j = engine::json::try_parse(text).value_or(engine::ordered_json());
    const std::string file = std::string(SETTINGS_RESOURCE) + ".json";
    if (!j.is_object()) {
        engine::log::error(file, ": not a JSON object; using \"", name, "\" as its own identifier");
        return name;
    }
    const auto it = j.find(name);
    // The order matters: the type is checked before the string is read, because get<std::string>
    // throws on any other type.
    if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
        engine::log::error(file, ": key \"", name, "\" is missing or not a non-empty string; using the name itself");
        return name;
    }
    return it->get<std::string>();
}

void SocialManager::SignIn(const std::function<void(bool)>& callback) {
    nlohmann::json j = Load();
    // Replaces just the "player" entry; scores and achievements loaded with it are written back
    // unchanged.
    j["player"] = {{"name", "Local Player"}, {"signedIn", true}};
    const bool ok = Save(j);
    // A data folder that cannot be written still signs the player in for this run.
    if (!ok) engine::log::warn(SERVICES_FILE, ": could not record the sign-in");
    // Runs before the caller's callback, so IsLoggedIn is already true when that callback asks.
    AuthCallBack(true);
    if (callback) callback(true);
}

void SocialManager::SignOut() {
    nlohmann::json j = Load();
    j["player"] = {{"name", "Local Player"}, {"signedIn", false}};
    Save(j);
    // The flag and the preference change even if the save above failed, so the player is signed
    // out for this run in any case.
    mLoggedIn = false;
    engine::prefs().set_int(GlobalDefine::PREF_LOGIN_GPS, 0);
    engine::log::info("Signed out");
}

void SocialManager::AuthCallBack(bool success) {
    if (success) {
        engine::log::info("Authenticate success !");
        mLoggedIn = true;
        engine::prefs().set_int(GlobalDefine::PREF_LOGIN_GPS, 1);
    } else {
        engine::log::info("Authenticate fail !");
        engine::prefs().set_int(GlobalDefine::PREF_LOGIN_GPS, 0);
    }
}

void SocialManager::UnlockAchievement(std::string_view id) {
    // Counts attempts, not successes: the counter rises even when the save fails. Being static,
    // the method reaches the counter through the current instance, which must therefore exist.
    ++GetInstance().mAchievementReports;
    nlohmann::json j = Load();
    j["achievements"][std::string(id)] = 100.0;
    const bool ok = Save(j);
    engine::log::info("UnlockAchievenment ", id, ok ? " success ! " : " false! ");
}

void SocialManager::AddScoreToLeaderBoard(std::string_view leaderBoardID, std::int64_t score) {
    ++GetInstance().mLeaderboardReports;
    nlohmann::json j = Load();
    // Indexing creates a null entry for a board not seen before, and null is not an integer, so
    // the first score is taken whatever it is. After that, 35 reported against a stored 40 leaves
    // 40.
    auto& board = j["leaderboards"][std::string(leaderBoardID)];
    // A leaderboard keeps the best score reported.
    if (!board.is_number_integer() || board.get<std::int64_t>() < score) board = score;
    const bool ok = Save(j);
    if (ok) {
        engine::log::info("IncrementAchievement ", leaderBoardID, " score : ", score, " success ! ");
    } else {
        engine::log::info("IncrementAchievement ", leaderBoardID, " false! ");
    }
}

void SocialManager::ShowAchievementUI() {
    engine::log::info("achievements: ", Load().value("achievements", nlohmann::json::object()).dump());
}
void SocialManager::ShowLeaderBoardUI() {
    engine::log::info("leaderboards: ", Load().value("leaderboards", nlohmann::json::object()).dump());
}

std::int64_t SocialManager::GetLeaderboardScore(std::string_view leaderBoardID) {
    const nlohmann::json j = Load();
    const auto boards = j.find("leaderboards");
    // A missing or oddly shaped section counts as "never reported". The lookups use find because
    // indexing a const JSON object with an absent key is undefined.
    if (boards == j.end() || !boards->is_object()) return -1;
    const auto it = boards->find(std::string(leaderBoardID));
    return it != boards->end() && it->is_number_integer() ? it->get<std::int64_t>() : -1;
}

// Progress of 0 covers both an achievement never reported and an entry that is not a number.
double SocialManager::GetAchievementProgress(std::string_view id) {
    const nlohmann::json j = Load();
    const auto ach = j.find("achievements");
    if (ach == j.end() || !ach->is_object()) return 0.0;
    const auto it = ach->find(std::string(id));
    return it != ach->end() && it->is_number() ? it->get<double>() : 0.0;
}

// Makes the rivals if this board has none, then adds the player and sorts. The player's line is
// built afresh on each call and never stored among the rivals.
std::vector<LeaderboardEntry> SocialManager::GetLeaderboard(std::string_view leaderBoardID) {
    nlohmann::json j = Load();
    // A reference into j, so filling it below changes the document that Save writes.
    nlohmann::json& rivals = j["rivals"][std::string(leaderBoardID)];
    if (!rivals.is_array() || rivals.empty()) {
        // Rivals spread over the campaign's stars, so there is always someone a little ahead.
        static constexpr const char* kNames[RIVAL_COUNT] = {"Sir Aldric",      "Mara Stonefist",   "Grimwald", "Lady Wren",
                                                            "Torvin the Bold", "Elsa Brightspear", "Old Jory"};
        static constexpr int kStars[RIVAL_COUNT] = {141, 117, 93, 70, 46, 25, 9};
        // Our own little generator: the battle's seeded one must not move for a menu.
        std::uint64_t x = static_cast<std::uint64_t>(engine::Calendar::unix_now()) * 6364136223846793005ull + 1442695040888963407ull;
        rivals = nlohmann::json::array();
        for (int i = 0; i < RIVAL_COUNT; ++i) {
            // Unsigned arithmetic wraps modulo 2^64, which is what the generator relies on.
            x = x * 6364136223846793005ull + 1442695040888963407ull;
            // Takes the high bits, as the low bits of such a generator repeat quickly. The
            // remainder 0..6 becomes -3..3, so 141 lands in 138..144 and 9 in 6..12. The closest
            // base scores are 16 apart, so the shifts cannot reorder the rivals.
            const int jitter = static_cast<int>((x >> 33) % 7) - 3;
            rivals.push_back({{"name", kNames[i]}, {"score", kStars[i] + jitter}});
        }
        // The board is still shown when the write fails, but the next call will make its rivals
        // again, perhaps with other scores.
        if (!Save(j)) engine::log::warn(SERVICES_FILE, ": could not keep the leaderboard's rivals");
    }
    std::vector<LeaderboardEntry> board;
    // A stored rival without a text name or an integer score is left out, and the rest of the
    // board still appears.
    for (const nlohmann::json& r : rivals)
        if (r.is_object() && r.value("name", nlohmann::json()).is_string() && r.value("score", nlohmann::json()).is_number_integer())
            board.push_back({r["name"].get<std::string>(), r["score"].get<std::int64_t>(), false});
    // A player with no reported score (-1) is listed with 0.
    board.push_back({std::string(PLAYER_NAME), std::max<std::int64_t>(0, GetLeaderboardScore(leaderBoardID)), true});
    // Higher scores first. On a tie at 93 the player stands above the rival, and rivals tied with
    // each other keep their stored order because the sort is stable.
    std::stable_sort(board.begin(), board.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
        if (a.mScore != b.mScore) return a.mScore > b.mScore;
        return a.mIsPlayer && !b.mIsPlayer;
    });
    return board;
}

}  // namespace GameFeatures
