// How the campaign battle tells the floors above it that it was left, and with what result.
#include "GamePlayFixture.h"

#include "game/battle/BattleEvents.h"
#include "game/battle/BattleResultCtrl.h"

#include <vector>

namespace {

class BattleFlowTest : public GamePlayFixture {
protected:
    void Listen() {
        BattleEvents::Of(*eng).mOnBattleLeft.add([this](const BattleOutcome& o) { heard.push_back(o); });
    }
    void KillEnemySpawners() {
        for (auto& s : mng->GetEnemySpawners()) mng->OnSpawnerDie(s.get());
    }
    void KillPortals() {
        for (auto& s : mng->GetEnemySpawners()) s->SetDead();
        const auto& p = mng->GetPlayerSpawners();
        for (std::size_t i = 0; i + 1 < p.size(); ++i) p[i]->SetDead();
        mng->OnSpawnerDie(p.back().get());
    }
    std::vector<BattleOutcome> heard;
};

TEST_F(BattleFlowTest, AClaimedVictoryIsLeftWithItsStageAndStars) {
    Open(3);
    Listen();
    gp->StartBattle();
    KillEnemySpawners();  // stage 3 has no boss: the last spawner wins it
    StepSeconds(BattlefieldMng::END_DELAY + 0.1);
    ASSERT_TRUE(gp->mBattleResultPopup->entity().active_self());
    EXPECT_TRUE(heard.empty());  // the victory screen is up; nobody has left yet
    gp->mBattleResultPopup->ClaimReward();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].stage, 3);
    EXPECT_TRUE(heard[0].victory);
    EXPECT_EQ(heard[0].stars, gp->mCurrentBtlStar);
    EXPECT_GE(heard[0].stars, 1);
}

TEST_F(BattleFlowTest, LeavingADefeatOrGivingUpIsLeftWithoutAVictory) {
    struct Case {
        int stage;
        bool lose;  // home from the defeat popup; otherwise give up from the pause popup
    };
    for (const Case c : {Case{3, true}, Case{5, false}}) {
        SCOPED_TRACE(c.stage);
        Fresh();
        Open(c.stage);
        Listen();
        gp->StartBattle();
        StepSeconds(1.0);
        if (c.lose) {
            KillPortals();
            StepSeconds(BattlefieldMng::END_DELAY + 0.1);
        } else {
            gp->PauseGame();
        }
        gp->BackToHome();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].stage, c.stage);
        EXPECT_FALSE(heard[0].victory);
        EXPECT_EQ(heard[0].stars, 0);
        heard.clear();
    }
}

}  // namespace
