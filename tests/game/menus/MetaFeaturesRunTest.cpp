// The meta features played from the map as a player does, then the game started again on the
// same data folder: the spent spin, the claimed mission, the idle chest's clock and the gold
// step's claim are all still there, and nothing pays twice.
#include <gtest/gtest.h>

#include "engine/core/Calendar.h"
#include "engine/io/Preferences.h"
#include "game/features/DailyMissionSystem.h"
#include "game/menus/DailyMissionMenu.h"
#include "game/menus/IdleRewardMenu.h"
#include "game/menus/MissionItem.h"
#include "game/menus/RewardPathItem.h"
#include "game/menus/RewardPathMenu.h"
#include "game/menus/RouletteMenu.h"
#include "tests/game/menus/MainMapFixture.h"

namespace {

// Plays the idle chest, the wheel, a mission and the reward path in one run, then starts the game
// again over the same data. The singletons are prepared first and the scene is built last, both at
// the beginning and in NextStart. The clock is held at this fixed moment, so time-based amounts
// come out exactly and the restart happens one minute later. Values noted before the restart are
// compared with what the reloaded game shows.
constexpr std::int64_t kNow = 1798000000;

class MetaRun : public MainMapFixture {
protected:
    void SetUp() override {
        MainMapFixture::SetUp();
        engine::Calendar::set_override(kNow);
    }
    // The next start of the program: a new engine and context over the same folders.
    void NextStart() {
        // The runner works on the engine, so it goes first.
        mRunner.reset();
        mEngine.reset();
        Restart();
        // The clock is fixed again for the new start, 60 seconds on, which is what the idle chest
        // pays for at the end.
        engine::Calendar::set_override(kNow + 60);
        ArmyConfig::Instance().InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
        ArmyConfig::Instance().InitFormData(GlobalDefine::FORM_CONFIG_FILE);
        BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
        RewardPathSystem::Instance().InitReward();
        // Profile, wheel and missions are read back before the scene is built, so the map starts
        // from the saved state.
        PlayerProfile::Instance().LoadData();
        RouletteSystem::Instance().InitRouletteConfig();
        GameFeatures::DailyMissionSystem::Instance().InitMissionConfig();
        mEngine = std::make_unique<engine::Engine>();
        mRunner = std::make_unique<engine::headless::Runner>(*mEngine);
        Build();
    }
    template <class T>
    T* Panel(std::string_view name) {
        // The panel must exist in the built scene and carry the component, as neither is checked
        // here.
        return Find(name)->get_component<T>();
    }
    static int Coins() { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND); }
};

TEST_F(MetaRun, EveryFeatureUsedFromTheMapIsKeptAcrossARestart) {
    PlayerProfile& p = PlayerProfile::Instance();
    for (int id = 1; id <= 10; ++id) p.WinBattle(id, 3);  // 30 stars
    p.SaveProfile();
    // Sets the chest's clock two hours back, so that a known amount is waiting when the map opens
    // it.
    engine::prefs().set_string(GlobalDefine::PREF_IDLE_REWARD_TIME, IdleReward::FormatTime(kNow - 2 * 3600));
    RouletteSystem::Instance().InitRouletteConfig();
    auto& missions = GameFeatures::DailyMissionSystem::Instance();
    missions.InitMissionConfig();
    // Fills up the first mission directly, so that it can be claimed without playing for it.
    missions.GetConfig().mListMission.front().mCurrentProcess = missions.GetConfig().mListMission.front().mRequirement;
    missions.SaveData();
    Build();
    Frames(120);  // the map opens the idle chest by itself
    const int startCoins = Coins();

    // Idle chest: two hours at 30 stars.
    auto* idle = Panel<IdleRewardMenu>(IdleRewardMenu::OBJECT_NAME);
    ASSERT_TRUE(idle->entity().active_self());
    idle->mClaimBtn->press();
    // 30 stars earn 240 coins an hour, so two hours pay 480.
    EXPECT_EQ(Coins(), startCoins + 480);
    Frames(200);

    // The wheel's free spin.
    main->OnRouletteBtnClick();
    Frames(2);
    auto* wheel = Panel<RouletteMenu>(RouletteMenu::OBJECT_NAME);
    wheel->mSpinButton->press();
    // Gives the wheel time to come to rest; the reward must be showing before Collect is pressed.
    Frames(300);
    ASSERT_TRUE(wheel->IsRewardShown());
    wheel->mCollectButton->press();
    Frames(30);
    wheel->OnExit();
    Frames(60);

    // The finished mission.
    main->OnDailyMissionBtnClick();
    Frames(2);
    auto* list = Panel<DailyMissionMenu>(DailyMissionMenu::OBJECT_NAME);
    // The id is noted before the claim, because the claimed row is later found at the end of the
    // list and not at the front.
    const int missionId = list->Rows().front()->GetMissionId();
    list->Rows().front()->buttonClaim->press();
    Frames(120);
    list->OnExit();
    Frames(60);

    // The first gold step of the reward path.
    main->OpenRewardPassMenu();
    Frames(2);
    auto* path = Panel<RewardPathMenu>(RewardPathMenu::OBJECT_NAME);
    auto* gold = path->mGoldPath->transform().child(0)->entity().get_component<RewardPathItem>();
    ASSERT_TRUE(gold->ClaimButton()->interactable());
    gold->ClaimButton()->press();
    const int stepId = gold->mID;
    // Taken after the last claim, so it includes the coins of every feature used. A payment lost
    // or repeated by the restart would change it.
    const int coinsBefore = Coins();

    NextStart();
    EXPECT_EQ(Coins(), coinsBefore) << "every payment was saved";
    // The free spin stays used: the restart falls only a minute later and must not grant a new
    // one.
    EXPECT_EQ(RouletteSystem::Instance().GetConfig().mFreeSpin, 0);
    main->OnRouletteBtnClick();
    Frames(2);
    EXPECT_EQ(Panel<RouletteMenu>(RouletteMenu::OBJECT_NAME)->mSpinText->text, "SPIN!");
    EXPECT_FALSE(Panel<RouletteMenu>(RouletteMenu::OBJECT_NAME)->mSpinButton->interactable());
    Panel<RouletteMenu>(RouletteMenu::OBJECT_NAME)->OnExit();
    Frames(60);

    main->OnDailyMissionBtnClick();
    Frames(2);
    const auto rows = Panel<DailyMissionMenu>(DailyMissionMenu::OBJECT_NAME)->Rows();
    ASSERT_FALSE(rows.empty());
    // The claimed mission has moved from the first row to the last, and its button says so.
    EXPECT_EQ(rows.back()->GetMissionId(), missionId);
    EXPECT_EQ(rows.back()->buttonClaimText->text, "Claimed");
    Panel<DailyMissionMenu>(DailyMissionMenu::OBJECT_NAME)->OnExit();
    Frames(60);

    // The second argument selects the gold side. Both sides share the step's id, so claiming one
    // must not mark the other.
    EXPECT_TRUE(PlayerProfile::Instance().IsRewardPathItemClaimed(stepId, true));
    EXPECT_FALSE(PlayerProfile::Instance().IsRewardPathItemClaimed(stepId)) << "its normal twin is still open";
    main->OnOpenIdleReward();
    Frames(2);
    // The claim set the clock to the fixed moment and the restart is 60 seconds later: 240 / 60
    // gives 4 coins.
    EXPECT_EQ(Panel<IdleRewardMenu>(IdleRewardMenu::OBJECT_NAME)->mCoinRewar->text, "x4") << "a minute since the claim, at 240 an hour";
}

}  // namespace
