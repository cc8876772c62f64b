// The battle scene's stage parameter, and how the campaign battle tells the floors above it that it
// was left, and with what result.
#include "GamePlayFixture.h"

#include "game/battle/BattleEvents.h"
#include "game/battle/BattleResultCtrl.h"
#include "game/battle/units/BattleTrace.h"
#include "game/data/BattleConfigMng.h"

#include <optional>
#include <stdexcept>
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

// The battle scene loaded with `params` while the persistent battlefield manager holds `held`.
class StageParamTest : public GamePlayFixture {
protected:
    void Load(int held, const engine::SceneParams& params) {
        eng->build([&] { mng = eng->create("BattlefieldMng")->add_component<BattlefieldMng>(); });
        mng->SetLevelID(held);
        CampaignBattleScene::Register(*eng);
        eng->scenes().load(GamePlaySceneBuilder::SCENE, params);
        gp = eng->find("GamePlay")->get_component<GamePlay>();
        Step(1);
    }
    // The stage the battle plays: its spawners, its start's trace and its level label.
    void ExpectPlays(int stage) {
        EXPECT_EQ(mng->GetLevelID(), stage);
        const BattleConfig* cfg = BattleConfigMng::Instance().GetBattleById(stage);
        ASSERT_NE(cfg, nullptr);
        ASSERT_EQ(mng->GetEnemySpawners().size(), cfg->GetListSpawner().size());
        for (std::size_t i = 0; i < cfg->GetListSpawner().size(); ++i)
            EXPECT_EQ(mng->GetEnemySpawners()[i]->mAttribute.CHAR_ID, cfg->GetListSpawner()[i].CHAR_ID) << i;
        std::optional<int> started;
        BattleTrace::SetSink([&](std::string_view event, nlohmann::json fields) {
            if (event == "battle_start") started = fields.value("stage", -1);
        });
        gp->StartBattle();
        BattleTrace::SetSink({});
        EXPECT_EQ(started, stage);
        EXPECT_EQ(gp->mLevelTxt->text, "Lvl " + std::to_string(stage));
    }
};

TEST_F(StageParamTest, TheSceneLoadedWithAStagePlaysThatStage) {
    for (const int stage : {3, 25, 120}) {
        SCOPED_TRACE(stage);
        Fresh();
        Load(7, GamePlaySceneBuilder::StageParams(stage));  // the manager held another stage
        ExpectPlays(stage);
    }
}

TEST_F(StageParamTest, WithoutAStageTheSceneOpensTheStageTheManagerHolds) {
    Load(12, {});
    ExpectPlays(12);
}

TEST_F(StageParamTest, AStageBelowOneIsRefusedNamingTheParameter) {
    eng->build([&] { mng = eng->create("BattlefieldMng")->add_component<BattlefieldMng>(); });
    CampaignBattleScene::Register(*eng);
    try {
        eng->scenes().load(GamePlaySceneBuilder::SCENE, GamePlaySceneBuilder::StageParams(0));
        FAIL() << "stage 0 was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"stage\""), std::string::npos) << e.what();
    }
}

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
