// The formation page: unlock and upgrade prices, the next level's values shown only when the cash
// covers them, the last level, the 3.35 s unlock sequence, the selection, and the squad of the
// viewer standing in the formation's slots, rows 2.5 units apart.
#include <gtest/gtest.h>

#include "game/data/FormConfig.h"
#include "game/menus/FormPreviewCtrl.h"
#include "game/menus/Forms_Menu.h"
#include "tests/game/menus/ArmyPagesFixture.h"

namespace {

// Takes the formation page through buying, upgrading and selecting, and compares labels, cash,
// profile and preview squad with values read from ArmyConfig. Levels start at 1, level 0 stands
// for a formation not owned, and a step costs the mCost of the level it leads to. Formations a
// test needs to own are unlocked in the profile before Open(), which must run before page is used.
// After a change of cash the tests call ShowForm() again, so that the page is drawn against the
// new sum. The last test needs no page and calls the static slot arithmetic directly.
class FormPage : public ArmyPagesFixture {
protected:
    Forms_Menu* page = nullptr;
    void Open() {
        Build();
        page = Enter<Forms_Menu>(MENU_FORM, &MenuMng::mFormMenu);
        ASSERT_NE(page, nullptr);
    }
    // Prices come from the config, so the tests hold when the numbers are retuned. The form and
    // the level must exist there, because both lookups are followed without a check.
    static int Cost(int form, int level) { return ArmyConfig::Instance().GetFormConfigById(form)->GetAttributeByLevel(level)->mCost; }
    static int Levels(int form) { return ArmyConfig::Instance().GetFormConfigById(form)->GetLevelCount(); }
    bool Clickable() const { return page->mUpgradeBtn->interactable(); }
    // Counts as shown only when the new value and its arrow are both active. The row is reached
    // through the parent of the damage text, and a text without a parent reads as not shown.
    bool NextShown() const {
        engine::Transform* row = page->mDamage->entity().parent() ? &page->mDamage->entity().parent()->transform() : nullptr;
        return row && row->find("Text_ValueUpdate")->entity().active_self() && row->find("arrow")->entity().active_self();
    }
    // The lookup starts at the parent of the defence text because the damage row has a child of
    // the same name.
    std::string NextDef() const {
        return page->mDef->entity().parent()->transform().find("Text_ValueUpdate")->entity().get_component<engine::ui::Text>()->text;
    }
    // The mark is the first child of the k-th button, so the buttons must stand in formation id
    // order.
    bool Check(int k) const { return page->mContentBtn->transform().child(k)->child(0)->entity().active_self(); }
};

TEST_F(FormPage, ANewProfileSeesFormationZeroLockedAtItsLevelOnePrice) {
    Open();
    for (int k = 0; k < Forms_Menu::FORM_COUNT; ++k) EXPECT_FALSE(Check(k)) << k;
    EXPECT_EQ(page->PreviewForm(), 0);
    EXPECT_EQ(page->mUpgradeTxt->text, "Locked");
    EXPECT_EQ(page->mTextCost->text, std::to_string(Cost(0, 1)));
    EXPECT_EQ(page->mDef->text, "+10%");
    EXPECT_FALSE(NextShown());
    EXPECT_TRUE(page->mWindowFX->active_self()) << "a locked formation shows its lock";
    // From level 0 the next step is the unlock itself, priced as level 1.
    EXPECT_EQ(Forms_Menu::NextStepPrice(0, 0), Cost(0, 1));
}

TEST_F(FormPage, UnlockingPaysLevelOneAndRunsTheSequenceThenOffersLevelTwo) {
    Open();
    // The sum covers exactly two steps, so after the unlock the cash left must equal the level 2
    // price.
    SetCash(Cost(0, 1) + Cost(0, 2));
    page->ShowForm(0);
    ASSERT_TRUE(Clickable());
    EXPECT_TRUE(page->UpGradeForm());
    EXPECT_EQ(Cash(), Cost(0, 2));
    // Buying through the page also selects the formation: the mark appears without a call to
    // OnSelectedNewForm().
    EXPECT_TRUE(Check(0));
    EXPECT_TRUE(Sent("UnlockForm", "Form_0", 1));
    ASSERT_TRUE(page->IsUnlockSequenceRunning());
    EXPECT_EQ(page->mUpgradeTxt->text, "Locked") << "redrawn only once the window has played";
    // At 60 frames a second, 72 frames are 1.2 s and 9 are 0.15 s; the extra frame puts the checks
    // just past the redraw.
    Frames(72 + 9 + 1);  // 1.2 s of window, 0.15 s of burst
    EXPECT_EQ(page->mUpgradeTxt->text, "Lvl 2 Upgrade");
    EXPECT_EQ(page->mTextCost->text, std::to_string(Cost(0, 2)));
    EXPECT_TRUE(page->mExplosionFX->active_self());
    // This makes 82 + 120 = 202 frames, one more than the 201 that 3.35 s take.
    Frames(120);  // 2 s more: 3.35 s in all
    EXPECT_FALSE(page->IsUnlockSequenceRunning());
    EXPECT_FALSE(page->mWindowFX->active_self());
    EXPECT_FALSE(page->mExplosionFX->active_self());
    FormDefine* owned = Saved().GetArmyProfile().GetFormDefineById(0);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->FormLevel, 1);
}

TEST_F(FormPage, TheNextLevelShowsAndTheButtonLightsOnlyWhenTheCashCoversIt) {
    PlayerProfile::Instance().GetArmyProfile().UnlockForm(0);
    Open();
    const int price = Cost(0, 2);
    // The exact price counts as covered and one less does not. The short sum has to come last,
    // because the refused step after the loop relies on the cash it leaves.
    const struct {
        int cash;
        bool affordable;
    } cases[] = {{price, true}, {price - 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cash);
        SetCash(c.cash);
        page->ShowForm(0);
        EXPECT_EQ(page->mUpgradeTxt->text, "Lvl 2 Upgrade");
        EXPECT_EQ(Clickable(), c.affordable);
        EXPECT_EQ(NextShown(), c.affordable);
        if (c.affordable) {
            EXPECT_EQ(NextDef(), Forms_Menu::PercentText(ArmyConfig::Instance().GetFormConfigById(0)->GetAttributeByLevel(2)->mDefBonus));
        }
    }
    // A refused step changes nothing, even when called past the dimmed button.
    EXPECT_FALSE(page->UpGradeForm());
    EXPECT_EQ(Cash(), price - 1);
    EXPECT_EQ(PlayerProfile::Instance().GetArmyProfile().GetFormDefineById(0)->FormLevel, 1);
}

TEST_F(FormPage, UpgradesClimbToTheLastLevelAndStopThere) {
    PlayerProfile::Instance().GetArmyProfile().UnlockForm(1);
    Open();
    page->ShowForm(1);
    const int last = Levels(1);
    int paid = 0;
    // level is the level owned at the start of the pass and the step buys level + 1, so the loop
    // ends one short of last. With three levels it would run twice, buying 2 and then 3.
    for (int level = 1; level < last; ++level) {
        SCOPED_TRACE(level);
        // Exactly the next price is handed out on each pass, so a balance of 0 afterwards proves
        // that this price was charged.
        SetCash(Cost(1, level + 1));
        page->ShowForm(1);
        ASSERT_TRUE(Clickable());
        ASSERT_TRUE(page->UpGradeForm());
        paid += Cost(1, level + 1);
        EXPECT_EQ(Cash(), 0);
        EXPECT_EQ(PlayerProfile::Instance().GetArmyProfile().GetFormDefineById(1)->FormLevel, level + 1);
    }
    // Plenty of cash, so only the missing next level can keep the button dimmed.
    SetCash(1000000);
    page->ShowForm(1);
    EXPECT_FALSE(Clickable()) << "nothing past the last level";
    EXPECT_FALSE(page->mUpgradeTxt->entity().parent()->active_self());
    EXPECT_FALSE(NextShown());
    EXPECT_FALSE(page->UpGradeForm());
    EXPECT_EQ(Cash(), 1000000);
    // Fails if the loop never ran, as it would for a formation with a single level.
    EXPECT_GT(paid, 0);
    // -1 means that there is no further step to buy, which keeps it apart from a price of 0.
    EXPECT_EQ(Forms_Menu::NextStepPrice(1, last), -1);
}

TEST_F(FormPage, SelectingStoresTheFormationAndMarksOnlyIt) {
    PlayerProfile::Instance().GetArmyProfile().UnlockForm(2);
    PlayerProfile::Instance().GetArmyProfile().UnlockForm(3);
    Open();
    page->ShowForm(1);
    EXPECT_FALSE(page->mSelectBtn->interactable()) << "a formation not owned cannot lead";
    page->ShowForm(2);
    EXPECT_TRUE(page->mSelectBtn->interactable());
    page->OnSelectedNewForm();
    // Formation 3 is owned too and must stay unmarked: the mark stands for the selection, not for
    // ownership.
    for (int k = 0; k < Forms_Menu::FORM_COUNT; ++k) EXPECT_EQ(Check(k), k == 2) << k;
    EXPECT_EQ(Saved().GetArmyProfile().GetSelectedFormId(), 2);
}

TEST_F(FormPage, TheSquadWalksIntoTheFormationOnDisplay) {
    PlayerProfile::Instance().GetArmyProfile().UnlockForm(3);
    Open();
    FormPreviewCtrl* preview = page->mFormPreview.get();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->Troops().size(), static_cast<std::size_t>(FormPreviewCtrl::SQUAD_SIZE));
    page->ShowForm(3);
    EXPECT_EQ(preview->FormShown(), 3);
    EXPECT_TRUE(preview->AnyWalking());
    // Twelve seconds give the whole squad time to arrive; positions compared during the walk would
    // not match the slots.
    Frames(60 * 12);
    EXPECT_FALSE(preview->AnyWalking());
    const std::vector<glm::vec3> slots = preview->SlotsOf(3);
    ASSERT_FALSE(slots.empty());
    for (int i = 0; i < FormPreviewCtrl::SQUAD_SIZE; ++i) {
        const glm::vec3 at = preview->Troops()[static_cast<std::size_t>(i)].object->transform().local_position();
        EXPECT_NEAR(glm::distance(at, FormPreviewCtrl::PlaceInForm(slots, i)), 0.f, 1e-4f) << i;
    }
}

TEST(FormSquad, TwentySevenTroopsOnNineSlotsStandInThreeRows) {
    std::vector<glm::vec3> slots;
    slots.reserve(9);
    for (int s = 0; s < 9; ++s) slots.emplace_back(static_cast<float>(s) * 1.5f, 0.f, 4.f);
    // With nine slots, troop i takes slot i % 9 in row i / 9, and each row stands 2.5 further back
    // in z. Troop 17 gets slot 8 in row 1: x = 8 * 1.5 = 12 and z = 4 - 2.5 = 1.5. Troop 26 gets
    // the same slot in row 2, at z = 4 - 5 = -1.
    const struct {
        int troop;
        glm::vec3 at;
    } cases[] = {{0, {0.f, 0.f, 4.f}},    {8, {12.f, 0.f, 4.f}},  {9, {0.f, 0.f, 1.5f}},
                 {17, {12.f, 0.f, 1.5f}}, {18, {0.f, 0.f, -1.f}}, {26, {12.f, 0.f, -1.f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.troop);
        const glm::vec3 got = FormPreviewCtrl::PlaceInForm(slots, c.troop);
        EXPECT_FLOAT_EQ(got.x, c.at.x);
        EXPECT_FLOAT_EQ(got.z, c.at.z);
    }
}

}  // namespace
