// The reward path: steps lock and open by stars, claims pay once on each track (gold three
// times), a step configured as claimed stays claimed, and bad config names its key.
#include <gtest/gtest.h>

#include "game/menus/MainGameHud.h"
#include "game/menus/RewardPathItem.h"
#include "game/menus/RewardPathMenu.h"
#include "tests/game/menus/MainMapFixture.h"

namespace {
namespace ui = engine::ui;
using GameFeatures::RewardPathItemConfig;

using RewardPath = MainMapFixture;

// Child i of a track is taken as step i, which holds for the normal and gold paths. The star path
// has one child more than there are steps.
RewardPathItem* Step(engine::Entity* path, int i) { return path->transform().child(i)->entity().get_component<RewardPathItem>(); }
// Reads the button the player would press rather than the step's status, so it also shows that the
// status reached the screen.
bool Claimable(RewardPathItem* s) { return s->ClaimButton()->interactable(); }
int Coins() { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND); }

TEST_F(RewardPath, StepsOpenWithStarsAndEachTrackPaysItsOwnAmountOnce) {
    PlayerProfile& p = PlayerProfile::Instance();
    // Quantities start at zero so the coin checks below can compare whole amounts instead of
    // differences.
    p.GetInventoryProfile().InitInventory(R"({"items":[{"itemId":0,"quantity":0},{"itemId":1,"quantity":0},{"itemId":2,"quantity":0}]})");
    Build();
    auto* menu = Find(RewardPathMenu::OBJECT_NAME)->get_component<RewardPathMenu>();
    EXPECT_FALSE(menu->IsBuilt());  // hidden pages start when first shown
    main->OpenRewardPassMenu();
    Frames(1);
    ASSERT_TRUE(menu->IsBuilt());
    EXPECT_FALSE(main->entity().active_self());
    const auto& steps = RewardPathSystem::Instance().GetSessionConfig().mListItem;
    ASSERT_EQ(menu->mNormalPath->transform().child_count(), static_cast<int>(steps.size()));
    ASSERT_EQ(menu->mStarPath->transform().child_count(), static_cast<int>(steps.size()) + 1);  // markers and the bar
    // The menu's own total has to agree with the system's, as it is the second number in the
    // progress text checked below.
    EXPECT_EQ(menu->GetTotalRequireStar(), RewardPathSystem::Instance().GetMaxStarRequire());
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        EXPECT_FALSE(Claimable(Step(menu->mNormalPath.get(), i))) << i;
        EXPECT_TRUE(Step(menu->mNormalPath.get(), i)->mLockObj->active_self()) << i;
        EXPECT_FALSE(Claimable(Step(menu->mGoldPath.get(), i))) << i;
    }
    ASSERT_EQ(steps[0].mInvenItemId, ITEM_COIND);
    const int need = steps[0].mStarRequire;

    // One star short, then a win reaches the requirement; the next return to the map refreshes.
    for (int id = 1; id * 3 < need; ++id) p.WinBattle(id, 3);
    // The loop gives three stars a battle and stops at the last multiple of 3 below the
    // requirement; this win adds the remaining one to three. For a requirement of 7, battles 1 and
    // 2 give 6 and battle 50 gives 1. The loop must not reach battle 50 itself, which holds up to
    // a requirement of 150.
    p.WinBattle(50, need - p.GetTotalBattleSaveStar());
    ASSERT_EQ(p.GetTotalBattleSaveStar(), need);
    // The stars are already there, but the step still shows its old state: steps do not follow the
    // profile until UpdateUI() runs.
    EXPECT_FALSE(Claimable(Step(menu->mNormalPath.get(), 0)));
    menu->UpdateUI();
    RewardPathItem* normal = Step(menu->mNormalPath.get(), 0);
    RewardPathItem* gold = Step(menu->mGoldPath.get(), 0);
    EXPECT_TRUE(Claimable(normal));
    EXPECT_FALSE(normal->mLockObj->active_self());
    EXPECT_TRUE(Claimable(gold));
    EXPECT_FALSE(gold->mForgroundObj->active_self());
    // Stars are compared step by step, so reaching the first requirement leaves the next step
    // shut.
    EXPECT_FALSE(Claimable(Step(menu->mNormalPath.get(), 1)));
    EXPECT_EQ(menu->mProcessTxt->text, std::to_string(need) + "/" + std::to_string(menu->GetTotalRequireStar()));

    normal->ClaimButton()->press();
    EXPECT_EQ(Coins(), steps[0].mNumberOfItem);
    EXPECT_TRUE(p.IsRewardPathItemClaimed(steps[0].mID));
    EXPECT_FALSE(Claimable(normal));
    EXPECT_TRUE(normal->mCheckedObj->active_self());
    normal->OnClaimed();  // a second claim pays nothing
    EXPECT_EQ(Coins(), steps[0].mNumberOfItem);

    // The gold twin is claimed on its own, and pays three times.
    EXPECT_FALSE(p.IsRewardPathItemClaimed(steps[0].mID, true));
    EXPECT_TRUE(Claimable(gold));
    gold->ClaimButton()->press();
    // One amount from the normal step plus three from its gold twin: a step of 100 coins leaves
    // 400.
    EXPECT_EQ(Coins(), 4 * steps[0].mNumberOfItem);
    EXPECT_FALSE(Claimable(gold));

    // Saved: both claims are in the file.
    PlayerProfile::Instance().LoadData();
    // LoadData() fills the same profile object again from its file, so a claim kept only in memory
    // would be lost here.
    EXPECT_TRUE(PlayerProfile::Instance().IsRewardPathItemClaimed(steps[0].mID));
    EXPECT_TRUE(PlayerProfile::Instance().IsRewardPathItemClaimed(steps[0].mID, true));
    EXPECT_EQ(Coins(), 4 * steps[0].mNumberOfItem);
}

TEST_F(RewardPath, ANormalClaimLeavesItsGoldTwinOpenAcrossARestart) {
    // The main map is not built in this test, so the step templates have to be registered by hand
    // before instantiate() can use them.
    MainGameHud::RegisterTemplates(*mEngine);
    engine::Entity* canvas = ui::make_canvas(*mEngine, "C");
    // Makes a step the way a fresh start would: configured as unclaimed, needing 0 stars and given
    // 10, so only a claim stored in the profile can keep it shut. The type is set before Init()
    // and OnUpdateStatus() because both tracks share ID 3 and only the type tells their claims
    // apart.
    const auto make = [&](GameFeatures::RewardPathItemType type) {
        engine::Entity* e =
            mEngine->instantiate(type == GameFeatures::TYPE_GOLD ? MainGameHud::REWARD_STEP_GOLD : MainGameHud::REWARD_STEP_NORMAL,
                                 glm::vec3(0.f), glm::quat(1, 0, 0, 0), &canvas->transform());
        auto* item = e->get_component<RewardPathItem>();
        item->mType = type;
        // The gold amount is passed in already tripled. The step pays what it is given, so 100 and
        // then 300 make the 400 coins checked below.
        item->Init(3, GameFeatures::STATUS_CLOCK, ITEM_COIND, type == GameFeatures::TYPE_GOLD ? 300 : 100, 0);
        item->OnUpdateStatus(10);
        return item;
    };
    PlayerProfile& p = PlayerProfile::Instance();
    p.GetInventoryProfile().InitInventory(R"({"items":[{"itemId":0,"quantity":0},{"itemId":1,"quantity":0},{"itemId":2,"quantity":0}]})");
    make(GameFeatures::TYPE_NORMAL)->OnClaimed();
    EXPECT_EQ(Coins(), 100);

    // A restart: the profile comes back from its file and the steps are filled again.
    PlayerProfile::Instance().LoadData();
    // Child 0 is the step claimed before the reload. It is still on the canvas, and the steps made
    // next are added after it.
    EXPECT_TRUE(Step(canvas, 0)->mStatus == GameFeatures::STATUS_CLAIMED);
    RewardPathItem* normal = make(GameFeatures::TYPE_NORMAL);
    RewardPathItem* gold = make(GameFeatures::TYPE_GOLD);
    EXPECT_FALSE(Claimable(normal));
    EXPECT_TRUE(normal->mCheckedObj->active_self());
    ASSERT_TRUE(Claimable(gold));
    EXPECT_FALSE(gold->mCheckedObj->active_self());
    gold->OnClaimed();
    EXPECT_EQ(Coins(), 400);
    PlayerProfile::Instance().LoadData();
    // The gold claim has to survive a reload as well, under the same ID as the normal one.
    EXPECT_EQ(make(GameFeatures::TYPE_GOLD)->mStatus, GameFeatures::STATUS_CLAIMED);
}

TEST_F(RewardPath, ItemStatesFromConfigAndPictures) {
    MainGameHud::RegisterTemplates(*mEngine);
    engine::Entity* canvas = ui::make_canvas(*mEngine, "C");
    const auto make = [&](bool gold) {
        engine::Entity* e = mEngine->instantiate(gold ? MainGameHud::REWARD_STEP_GOLD : MainGameHud::REWARD_STEP_NORMAL, glm::vec3(0.f),
                                                 glm::quat(1, 0, 0, 0), &canvas->transform());
        return e->get_component<RewardPathItem>();
    };
    RewardPathItem* claimed = make(false);
    // A claimed status from the config stands by itself: the profile has no claim for ID 7, and
    // 100 stars against a requirement of 0 do not open the step again.
    claimed->Init(7, GameFeatures::STATUS_CLAIMED, ITEM_CASH, 10, 0);
    claimed->OnUpdateStatus(100);
    EXPECT_TRUE(claimed->mCheckedObj->active_self());
    EXPECT_FALSE(Claimable(claimed));
    EXPECT_EQ(claimed->mItemIcon->sprite, claimed->CashSprite);
    const int before = Coins();
    claimed->OnClaimed();
    EXPECT_EQ(Coins(), before);

    RewardPathItem* book = make(true);
    // Remembered before Init(), since a book, unlike cash, must leave the template's picture in
    // place.
    const std::string templatePicture = book->mItemIcon->sprite;
    book->Init(8, GameFeatures::STATUS_CLOCK, ITEM_BOOK, 3, 5);
    EXPECT_EQ(book->mItemIcon->sprite, templatePicture);
    EXPECT_TRUE(book->mForgroundObj->active_self());
    // Set only after Init(), so the check above sees the foreground still on. OnUpdateStatus()
    // then takes it off a gold step even while the step stays locked, here with 0 stars of the 5
    // needed.
    book->mType = GameFeatures::TYPE_GOLD;
    book->OnUpdateStatus(0);
    EXPECT_TRUE(book->mLockObj->active_self());
    EXPECT_FALSE(Claimable(book));
    EXPECT_FALSE(book->mForgroundObj->active_self());
    book->OnClaimed();  // too few stars: not even a stray call pays
    EXPECT_FALSE(PlayerProfile::Instance().IsRewardPathItemClaimed(8));
}

TEST(RewardPathConfig, BadValuesNameTheirKey) {
    std::vector<ContentFault> faults;
    // The second entry has a status out of range and text where a number belongs. Parsing goes on
    // past both: the status becomes 0, and mStarRequire, which follows them, is still read as 6.
    const auto s = GameFeatures::RewardPathSystem::Parse(
        R"({"mSesionId":2,"mListItem":[{"mID":1,"mStatus":1,"mInvenItemId":0,"mNumberOfItem":100,"mStarRequire":3},
           {"mID":2,"mStatus":9,"mInvenItemId":1,"mNumberOfItem":"lots","mStarRequire":6}]})",
        "GameData/RewardPath/config.json", &faults);
    ASSERT_EQ(s.mListItem.size(), 2u);
    EXPECT_EQ(s.mListItem[0].mNumberOfItem, 100);
    EXPECT_EQ(s.mListItem[1].mStatus, 0);
    EXPECT_EQ(s.mListItem[1].mStarRequire, 6);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].file, "GameData/RewardPath/config.json");
    // The index in the key counts from 0, so the entry with mID 2 is named mListItem[1]. Faults
    // come in the order of the fields.
    EXPECT_EQ(faults[0].key, "mListItem[1].mStatus");
    EXPECT_EQ(faults[1].key, "mListItem[1].mNumberOfItem");
}

}  // namespace
