/*
 * Checks that battle wins flow from PlayerProfile to SocialManager's leaderboard and achievement,
 * under ids looked up in a settings resource. The fixture installs valid settings before each
 * test, and single tests then replace or delete them. Sign-in state is checked both on the object
 * and in the preferences, and a corrupt services file must not stop a new score from being stored.
 */
#include <gtest/gtest.h>

#include "engine/io/Preferences.h"
#include "engine/io/Storage.h"
#include "game/services/SocialManager.h"
#include "tests/game/data/DataTestSupport.h"

using GameFeatures::SocialManager;

namespace {

class SocialManagerTest : public DataFixture {
protected:
    void SetUp() override {
        // The base set-up runs first, and the settings are then written for the test to use. They
        // map each setting name to the id that reports should carry.
        DataFixture::SetUp();
        Resource("GameData/Settings/services", R"({"leaderboard_star_challenge": "lb_stars", "achievement_the_boss_killer": "ach_boss"})");
    }
};

TEST_F(SocialManagerTest, WinsReportTheStarTotalAndTheAchievementUnderTheConfiguredIds) {
    PlayerProfile& p = PlayerProfile::Instance();
    // Three wins of three stars make 9, one short of the achievement's 10. The one-star win on
    // stage 4 then completes it.
    for (int stage = 1; stage <= 3; ++stage) p.WinBattle(stage, 3);
    EXPECT_EQ(SocialManager::GetLeaderboardScore("lb_stars"), 9);
    EXPECT_EQ(SocialManager::GetAchievementProgress("ach_boss"), 0.0) << "below 10 stars";
    p.WinBattle(4, 1);
    EXPECT_EQ(SocialManager::GetLeaderboardScore("lb_stars"), 10);
    EXPECT_EQ(SocialManager::GetAchievementProgress("ach_boss"), 100.0);
    // Nothing went under the setting names themselves.
    EXPECT_EQ(SocialManager::GetLeaderboardScore("leaderboard_star_challenge"), -1);

    // A replay with fewer stars reports nothing; the board keeps the best score it was given.
    const int reports = SocialManager::GetInstance().GetLeaderboardReports();
    p.WinBattle(4, 1);
    EXPECT_EQ(SocialManager::GetInstance().GetLeaderboardReports(), reports);
    SocialManager::AddScoreToLeaderBoard("lb_stars", 2);
    EXPECT_EQ(SocialManager::GetLeaderboardScore("lb_stars"), 10);
}

TEST_F(SocialManagerTest, BadSettingsFallBackToTheSettingName) {
    const std::pair<const char*, const char*> cases[] = {
        {"missing key", R"({"achievement_the_boss_killer": "ach_boss"})"},
        {"wrong type", R"({"leaderboard_star_challenge": 42})"},
        {"empty", R"({"leaderboard_star_challenge": ""})"},
        {"not JSON", "{oops"},
    };
    for (const auto& [what, text] : cases) {
        // Each row overwrites the fixture's valid settings, so getting the setting name back shows
        // that the unusable text was noticed.
        Resource("GameData/Settings/services", text);
        EXPECT_EQ(SocialManager::leaderboard_star_challenge(), "leaderboard_star_challenge") << what;
    }
    std::filesystem::remove(Content() / "GameData/Settings/services.json");
    EXPECT_EQ(SocialManager::achievement_the_boss_killer(), "achievement_the_boss_killer");
}

TEST_F(SocialManagerTest, SignInReachesTheStateAndSignOutUndoesIt) {
    SocialManager& s = SocialManager::GetInstance();
    EXPECT_FALSE(s.IsLoggedIn());
    bool answered = false;
    // The lambda writes to a local by reference, and the check follows at once, so the answer has
    // to arrive before SignIn returns.
    s.SignIn([&](bool ok) { answered = ok; });
    EXPECT_TRUE(answered);
    EXPECT_TRUE(s.IsLoggedIn());
    EXPECT_EQ(engine::prefs().get_int("LoginGPS"), 1);
    s.SignOut();
    EXPECT_FALSE(s.IsLoggedIn());
    // The fallback of 1 separates a stored 0 from a missing key, which would read as 1 and fail.
    EXPECT_EQ(engine::prefs().get_int("LoginGPS", 1), 0);
    s.AuthCallBack(false);
    EXPECT_FALSE(s.IsLoggedIn());
    EXPECT_EQ(engine::prefs().get_int("LoginGPS", 1), 0);
}

TEST_F(SocialManagerTest, ADamagedServicesFileIsKeptAsideAndTheReportStillLands) {
    ASSERT_TRUE(engine::storage().write(SocialManager::SERVICES_FILE, "{broken"));
    SocialManager::AddScoreToLeaderBoard("lb_stars", 5);
    // The broken text must survive under the new name, and a missing copy reads as empty and fails
    // the comparison.
    EXPECT_EQ(engine::storage().read(std::string(SocialManager::SERVICES_FILE) + ".damaged-1").value_or(""), "{broken");
    EXPECT_EQ(SocialManager::GetLeaderboardScore("lb_stars"), 5);
}

}  // namespace
