#pragma once
// Game-services sign-in, leaderboard and achievements, kept locally in the data folder
// ("gameservices.json"): the best score per leaderboard and the progress per achievement.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace GameFeatures {

class SocialManager {
public:
    static constexpr std::string_view SERVICES_FILE = "gameservices.json";
    // Identifiers of the two entries the game reports to.
    static constexpr std::string_view LEADERBOARD_STAR_CHALLENGE = "leaderboard_star_challenge";
    static constexpr std::string_view ACHIEVEMENT_THE_BOSS_KILLER = "achievement_the_boss_killer";

    static SocialManager& GetInstance();
    static void ResetInstance();  // tests

    // The local services always know the local player: the callback gets true.
    void SignIn(const std::function<void(bool)>& callback);
    void SignOut() {}
    void AuthCallBack(bool success);
    bool IsLogedIn() const { return mLogedIn; }

    static void UnlockAchievenment(std::string_view id);
    static void IncrementAchievement(std::string_view /*id*/, int /*stepToIncrement*/) {}
    static void AddScoreToLeaderBoard(std::string_view leaderBoardID, std::int64_t score);
    static void ShowAchievementUI();
    static void ShowLeaderBoardUI();

    // What the local services hold (best score; -1 when never reported / progress 0..100).
    static std::int64_t GetLeaderboardScore(std::string_view leaderBoardID);
    static double GetAchievementProgress(std::string_view id);
    // Reports made by this process.
    int GetLeaderboardReports() const { return mLeaderboardReports; }
    int GetAchievementReports() const { return mAchievementReports; }

private:
    bool mLogedIn = false;
    int mLeaderboardReports = 0;
    int mAchievementReports = 0;
};

}  // namespace GameFeatures
