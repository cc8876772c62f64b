#pragma once
// Game-services sign-in, leaderboard and achievements, kept locally in the data folder
// ("gameservices.json"): the signed-in player, the best score per leaderboard and the progress per
// achievement. The services' identifiers of our two entries are settings
// ("GameData/Settings/services.json"), so a build for another platform changes data, not code.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace GameFeatures {

// One line of a leaderboard as our screen shows it.
struct LeaderboardEntry {
    std::string mName;
    std::int64_t mScore = 0;
    bool mIsPlayer = false;
};

class SocialManager {
public:
    static constexpr std::string_view SERVICES_FILE = "gameservices.json";
    static constexpr std::string_view SETTINGS_RESOURCE = "GameData/Settings/services";
    // The setting names of the two entries the game reports to; each names itself when the
    // settings do not give an identifier.
    static constexpr std::string_view LEADERBOARD_STAR_CHALLENGE = "leaderboard_star_challenge";
    static constexpr std::string_view ACHIEVEMENT_THE_BOSS_KILLER = "achievement_the_boss_killer";
    static std::string leaderboard_star_challenge() { return GetServiceId(LEADERBOARD_STAR_CHALLENGE); }
    static std::string achievement_the_boss_killer() { return GetServiceId(ACHIEVEMENT_THE_BOSS_KILLER); }
    // The services' identifier of a setting name; a missing or bad setting is logged (file and key)
    // and the name itself is used.
    static std::string GetServiceId(std::string_view settingName);

    static SocialManager& GetInstance();

    // The local services always know the local player: the callback gets true, and the result also
    // reaches AuthCallBack so the leaderboard button and the settings label see it.
    void SignIn(const std::function<void(bool)>& callback);
    // Signs the local player out ("LoginGPS" = 0), so the settings button can toggle.
    void SignOut();
    void AuthCallBack(bool success);
    bool IsLoggedIn() const { return mLoggedIn; }

    static void UnlockAchievement(std::string_view id);
    static void IncrementAchievement(std::string_view /*id*/, int /*stepToIncrement*/) {}
    static void AddScoreToLeaderBoard(std::string_view leaderBoardID, std::int64_t score);
    static void ShowAchievementUI();
    static void ShowLeaderBoardUI();

    // What the local services hold (best score; -1 when never reported / progress 0..100).
    static std::int64_t GetLeaderboardScore(std::string_view leaderBoardID);
    static double GetAchievementProgress(std::string_view id);
    // The board with the player's best score among the local rivals, best first (the player ahead
    // of a rival on a tie). The rivals are made once per data folder and kept in the services'
    // file, so the board a player climbs stays the same from one start to the next.
    static std::vector<LeaderboardEntry> GetLeaderboard(std::string_view leaderBoardID);
    static constexpr int RIVAL_COUNT = 7;
    static constexpr std::string_view PLAYER_NAME = "You";

    // Reports made by this process.
    int GetLeaderboardReports() const { return mLeaderboardReports; }
    int GetAchievementReports() const { return mAchievementReports; }

private:
    bool mLoggedIn = false;
    int mLeaderboardReports = 0;
    int mAchievementReports = 0;
};

}  // namespace GameFeatures
