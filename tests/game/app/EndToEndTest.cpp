// The campaign loop from a new player's first start: the intro skipped, stage 1 entered from the
// map's strip and played by the built-in player through the claim, the map showing the win; and a
// second start of the program on the same data folder showing the same map behind the loading
// screen. Every step is a tap on the real buttons, so a covered or stale map fails here.
#include <gtest/gtest.h>

#include <numeric>

#include "game/app/AppScenes.h"
#include "game/sim/CampaignRun.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

class EndToEnd : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        engine::resources::set_content_root(Shipped());
        std::filesystem::create_directories(Data());
    }
    static std::string Steps(const CampaignRunResult& r) {
        return std::accumulate(r.steps.begin(), r.steps.end(), std::string(),
                               [](std::string a, const std::string& b) { return a + "\n  " + b; });
    }
};

TEST_F(EndToEnd, FirstStartPlaysStageOneAndASecondStartShowsTheSameMap) {
    CampaignRunOptions o;
    o.dataDir = Data();
    const CampaignRunResult r = CampaignRun::Run(o);
    SCOPED_TRACE("steps:" + Steps(r));
    ASSERT_TRUE(r.Ok()) << r.failure;

    EXPECT_EQ(r.firstStartScene, AppScenes::INTRO_SCENE);
    EXPECT_EQ(r.secondStartScene, AppScenes::LOADING_SCENE);
    EXPECT_TRUE(r.battleEntered);
    ASSERT_TRUE(r.victory);
    EXPECT_GE(r.savedStars, 1);

    // The map as the claim brought the player back, and as the next start opened it.
    for (const auto& [when, map] : {std::pair{"after the battle", r.afterBattle}, std::pair{"after the restart", r.afterRestart}}) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(map.shown);
        EXPECT_EQ(map.wonStars, r.savedStars);
        EXPECT_TRUE(map.wonTint);
        EXPECT_TRUE(map.nextOpen);
        EXPECT_TRUE(map.afterNextLocked);
    }
    EXPECT_EQ(r.afterRestart.playOpens, 2);
}

}  // namespace
