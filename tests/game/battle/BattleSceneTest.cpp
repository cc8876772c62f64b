// The battle scene as the game assembles it (world, HUD, controllers, and the managers above the
// battle) builds headless and plays a stage to its end.
#include "GamePlayFixture.h"

#include "game/battle/units/BattleTrace.h"
#include "game/menus/PopupMng.h"
#include "game/services/AdsMng.h"
#include "game/sim/AutoPlayer.h"

#include <optional>

namespace {

class BattleSceneTest : public GamePlayFixture {};

TEST_F(BattleSceneTest, BuildsItsPartsAndPlaysAStageToItsEnd) {
    Open(3);
    // The objects the battle's code and content look up by name, from each of the three parts.
    for (const char* name : {"Main Camera", "GroundObj", "Lanes", "Obstacles", "SpawnerPosSetup", " GameLevel", "PlayerForms", "EnemyForms",
                             "MageLightningVFX", "MageFrozenVFX", "MainUI", "TheCommander", "EnemyCommander", "BoosterSystem", "GamePlay"})
        EXPECT_NE(eng->find_any(name), nullptr) << name;
    EXPECT_NE(PopupMng::Instance(), nullptr);
    EXPECT_NE(GameFeatures::AdsMng::Instance(), nullptr);
    const auto& ui = eng->find("MainUI")->transform();
    EXPECT_EQ(ui.child(ui.child_count() - 1)->entity().name(), "LoadingScreen");

    std::optional<bool> victory;
    BattleTrace::SetSink([&](std::string_view event, nlohmann::json fields) {
        if (event == "stage_end") victory = fields.value("victory", false);
    });
    eng->build([&] { eng->create("AutoPlayer")->add_component<AutoPlayer>(); });
    for (int f = 0; f < 60 * 240 && !victory; ++f) Step(1);
    BattleTrace::SetSink({});
    ASSERT_TRUE(victory.has_value()) << "stage 3 did not end in four minutes of game time";
    EXPECT_GT(Commander(CELL).GetTotalTroop(), 0);
    EXPECT_GT(Commander(VIRUS).GetTotalTroop(), 0);
    EXPECT_GT(Commander(VIRUS).GetDeadTroop() + Commander(CELL).GetDeadTroop(), 0);  // they fought
}

TEST_F(BattleSceneTest, TheFirstBattlesTutorialStandsUnderTheLoadingScreen) {
    Open(1);
    const auto& ui = eng->find("MainUI")->transform();
    const int n = ui.child_count();
    ASSERT_GE(n, 2);
    EXPECT_EQ(ui.child(n - 1)->entity().name(), "LoadingScreen");
    EXPECT_EQ(ui.child(n - 2)->entity().name(), "FistBattleTutorial");
}

}  // namespace
