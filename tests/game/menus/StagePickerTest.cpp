// The plain stage picker that stands in for the main map: it offers the won stages and the next
// one, and a tap opens that stage in the battle scene.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneCatalogue.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Graphic.h"
#include "game/app/GameScenes.h"
#include "game/battle/BattlefieldMng.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/menus/StagePickerCtrl.h"
#include "game/sim/AutoPlayer.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "game/app/GameContext.h"

namespace {

// Has its own data folder, named after the process id, so test programs running at the same time
// don't share a profile.
class StagePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::set_stderr_enabled(false);
        mDir = std::filesystem::temp_directory_path() / ("pl_picker_" + std::to_string(::getpid()));
        // A run that ended early may have left a folder with the same process id, and its profile
        // would break the expectation of a new player.
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        // Must come before LoadData(), so that the profile is looked for in the empty folder.
        engine::set_data_dir(mDir);
        PlayerProfile::Instance().LoadData();
        // The battle configuration is shared by the tests of one process, so only the first to
        // need it loads it.
        if (!BattleConfigMng::Instance().IsInitDone()) BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }
    std::filesystem::path mDir;
    GameContext mContext;
};

TEST_F(StagePickerTest, OffersTheWonStagesAndTheNextOne) {
    EXPECT_EQ(StagePickerCtrl::OpenStages(), std::vector<int>{1}) << "a new player has only the first stage";
    PlayerProfile& p = PlayerProfile::Instance();
    // With stages 1 to 3 won, stage 4 is the next one on offer.
    for (int s = 1; s <= 3; ++s) p.WinBattle(s, s);
    EXPECT_EQ(StagePickerCtrl::OpenStages(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(StagePickerTest, ATapOpensThatStage) {
    PlayerProfile& p = PlayerProfile::Instance();
    // The second argument is the number of stars: 3 shows as "***" and 1 as "*--" below.
    p.WinBattle(1, 3);
    p.WinBattle(2, 1);
    p.SaveProfile();  // the scene reads the profile again, as the main scene does

    engine::Engine eng;
    engine::SceneCatalogue scenes;
    // The battle scene is needed too, as the tap at the end leads there.
    GameScenes::AddBattle(scenes);
    GameScenes::AddStagePicker(scenes);
    scenes.install(eng);
    eng.scenes().load(StagePickerCtrl::SCENE);
    eng.step();
    auto* picker = eng.find("MainCanVas")->get_component<StagePickerCtrl>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->StageOnButton(0), 1);
    EXPECT_EQ(picker->StageOnButton(2), 3);
    // Buttons count from 0 and stages from 1, so button 2 is stage 3. Button 3 exists but has no
    // stage, which gives -1, and it is hidden.
    EXPECT_EQ(picker->StageOnButton(3), -1);
    auto text = [&](int i, const char* child) {
        return eng.find("StageGrid")->transform().child(i)->find(child)->entity().get_component<engine::ui::Text>()->text;
    };
    EXPECT_EQ(text(0, "Stars"), "***");
    EXPECT_EQ(text(1, "Stars"), "*--");
    EXPECT_EQ(text(2, "Text"), "3");
    EXPECT_EQ(text(2, "Stars"), "new");
    EXPECT_FALSE(eng.find("StageGrid")->transform().child(3)->entity().active_self());

    engine::headless::Runner runner(eng);
    // Gives a point only where the button can really be hit, so a button covered by something else
    // stops the test here.
    const auto at = AutoPlayer::TapPoint(eng, eng.find("StageGrid")->transform().child(2)->entity());
    ASSERT_TRUE(at.has_value()) << "the stage 3 button is covered";
    runner.tap(eng.clock().frame_count() + 1, *at);
    // Stops when the scene changes or the limit is reached, so the scene is checked again
    // afterwards.
    runner.run_until([&] { return eng.scenes().active_scene() == "GamePlaySence"; }, 10);
    EXPECT_EQ(eng.scenes().active_scene(), "GamePlaySence");
    ASSERT_NE(BattlefieldMng::Instance(), nullptr);
    // Shows that the stage number, and not the button's index of 2, reached the battle.
    EXPECT_EQ(BattlefieldMng::Instance()->GetLevelID(), 3);
}

}  // namespace
