/*
 * Plays the hero and troop skills inside a battle opened by GamePlayFixture, checking what each
 * skill does and when its button lets it be used. A test prepares the player profile, opens a
 * stage, starts the battle, steps the clock, then reads the result from the GamePlay object, the
 * commanders and the characters. The cooldown counters start with the in-battle interface, so
 * tests that use them let time run between StartBattle and the skill. Waits for a limit to pass
 * run about 0.1 s beyond it, which keeps frame rounding out of the result. Loops over heroes or
 * progress call Fresh() before opening the next case.
 */
#include "GamePlayFixture.h"

#include "engine/core/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/battle/BoosterItemCtrl.h"
#include "game/battle/VFXRangeTest.h"

namespace {

class GamePlaySkillTest : public GamePlayFixture {
protected:
    // A player who has come as far as `stage` (so past stage 4 by default: every skill is open).
    void OpenWithHero(int hero, int stage = 5) {
        // The callback edits the profile as part of Open. Winning stages 1 to stage - 1 moves
        // progress to `stage`: the default 5 wins 1 to 4 and leaves stage 5 as the current one.
        Open(stage, [hero, stage](PlayerProfile& p) {
            p.SetCurrentHero(hero);
            for (int s = 1; s < stage; ++s) p.WinBattle(s, 3);
        });
    }
    // A real tap on a button, through the screen's input.
    void TapOn(const engine::Ref<engine::Entity>& button) {
        // The press goes to the button's centre on screen, so a locked or covered button gets the
        // chance to refuse it, which a direct call to its action would skip. Press and release are
        // queued together and handled by the single step below.
        const glm::vec2 at = button->get_component<engine::ui::RectTransform>()->screen_rect().center();
        eng->input().queue(engine::PointerEvent{engine::PointerEvent::Type::Down, at, 0});
        eng->input().queue(engine::PointerEvent{engine::PointerEvent::Type::Up, at, 0});
        Step(1);
    }
    // The right panel buttons carry the counter themselves, while the knight and mage skill
    // buttons carry it on their first child; `child` picks between the two. Passing the wrong
    // value finds no counter on the entity asked.
    CountDownBtnCtrl* Counter(const engine::Ref<engine::Entity>& b, bool child) {
        return child ? b->transform().child(0)->entity().get_component<CountDownBtnCtrl>() : b->get_component<CountDownBtnCtrl>();
    }
    // A mage skill cast at a point, as the aim ends there.
    void Cast(int id, glm::vec3 at) {
        // Choosing must come first, because it arms the skill that the use call then fires.
        // ASSERT_EQ leaves only this helper when the choice is refused, so the skill is not used
        // but the calling test still runs on.
        gp->OnChooseMageSkill(id);
        ASSERT_EQ(gp->mMageSkillChoosen, id);
        gp->OnUseMageSkill(at);
    }
    // Height shared by the placed units and the aim points, so that distances between them lie in
    // the x and z plane alone.
    static constexpr float Y = -73.5f;
};

TEST_F(GamePlaySkillTest, HeroDecidesWhichSkillButtonsShow) {
    // Hero -1 stands for no hero chosen and must show neither pair of buttons.
    const struct {
        int hero;
        bool knight, mage;
    } cases[] = {{-1, false, false}, {0, true, false}, {1, false, true}};
    for (auto c : cases) {
        Fresh();
        OpenWithHero(c.hero);
        EXPECT_EQ(gp->mKnightSkill_01->active_self(), c.knight) << c.hero;
        EXPECT_EQ(gp->mKnightSkill_02->active_self(), c.knight) << c.hero;
        EXPECT_EQ(gp->mMageSkillLighning->active_self(), c.mage) << c.hero;
        EXPECT_EQ(gp->mMageSkillFrozen->active_self(), c.mage) << c.hero;
    }
}

TEST_F(GamePlaySkillTest, TroopSpeedSkillUnlocksAfterStageFour) {
    for (int progress : {4, 5}) {
        Fresh();
        // The stage played stays at 3 while progress changes, which shows that the padlock follows
        // how far the player has come and not the stage being fought.
        Open(3, [progress](PlayerProfile& p) {
            for (int s = 1; s < progress; ++s) p.WinBattle(s, 3);
        });
        ASSERT_EQ(PlayerProfile::Instance().GetCurrentBattleID(), progress);
        EXPECT_EQ(gp->mTroopSpdSkill->transform().find("LockPanel")->entity().active_self(), progress <= 4) << progress;
    }
}

// What the attack-speed button shows and what it does agree at every point of the campaign: with
// the padlock it takes no press (and the skill cannot be fired another way), without it the skill
// works; stage 4's new-skill popup opens it in the battle where it comes up.
TEST_F(GamePlaySkillTest, AttackSpeedButtonsLookAndUseAgreeByProgress) {
    // Progress 4 and 5 are the two sides of the unlock; 1 and 30 check that nothing changes
    // further away from it.
    const struct {
        int reached;  // the stage the player has come to
        bool open;
    } cases[] = {{1, false}, {4, false}, {5, true}, {30, true}};
    for (auto c : cases) {
        Fresh();
        Open(3, [c](PlayerProfile& p) {
            for (int s = 1; s < c.reached; ++s) p.WinBattle(s, 3);
        });
        ASSERT_EQ(PlayerProfile::Instance().GetCurrentBattleID(), c.reached);
        gp->StartBattle();
        StepSeconds(1.0);  // the opening troops are out, the skill panel has slid in
        auto* button = gp->mRightPanelBtn_02->get_component<engine::ui::Button>();
        EXPECT_EQ(gp->IsTroopSpdSkillUnlocked(), c.open) << c.reached;
        EXPECT_EQ(gp->mTroopSpdSkill->transform().find("LockPanel")->entity().active_self(), !c.open) << c.reached;
        EXPECT_EQ(button->is_interactable(), c.open) << c.reached;
        TapOn(gp->mRightPanelBtn_02);
        EXPECT_EQ(gp->mIsActiveAtkSpd, c.open) << c.reached;
        // A tap that works starts the cooldown, so ready is the opposite of open here: a locked
        // button must not use up its counter either.
        EXPECT_EQ(Counter(gp->mRightPanelBtn_02, false)->IsReady(), !c.open) << c.reached;
        gp->ActiveATKSPDBoost();  // the bound action itself refuses a locked skill too
        EXPECT_EQ(gp->mIsActiveAtkSpd, c.open) << c.reached;
        if (c.open) continue;
        gp->UnlockTroopSpdSkill();  // stage 4's popup
        EXPECT_FALSE(gp->mTroopSpdSkill->transform().find("LockPanel")->entity().active_self());
        TapOn(gp->mRightPanelBtn_02);
        EXPECT_TRUE(gp->mIsActiveAtkSpd) << c.reached;
    }
}

TEST_F(GamePlaySkillTest, SpawnSpeedDoublesUnlockedPortalsForFiveSecondsThenCoolsDown) {
    OpenWithHero(0);
    gp->StartBattle();
    Step(1);  // the in-battle interface and its counters start
    CountDownBtnCtrl* cd = Counter(gp->mRightPanelBtn_01, false);
    gp->ActiveSpawnSpd();
    EXPECT_FALSE(cd->IsReady());
    // A boost of 1 adds a whole extra share of spawn speed, hence the doubling; portals still
    // locked must be left at 0.
    for (auto& p : mng->GetPlayerSpawners()) {
        EXPECT_FLOAT_EQ(p->mSpawnBoost, p->IsUnlocked() ? 1.f : 0.f);
    }
    StepSeconds(5.1);
    // The waits here count battle time, so a changed time scale would make the 5.1 s above mean
    // something else.
    ASSERT_EQ(eng->clock().time_scale(), 1.f);
    for (auto& p : mng->GetPlayerSpawners()) {
        EXPECT_FLOAT_EQ(p->mSpawnBoost, 0.f);
    }
    gp->ActiveSpawnSpd();  // still cooling down: nothing
    EXPECT_FLOAT_EQ(mng->GetPlayerSpawners()[0]->mSpawnBoost, 0.f);
    // 5.1 s have already passed since the skill was used, so this brings the total to mDuration +
    // 0.1 s.
    StepSeconds(cd->mDuration - 5.1 + 0.1);
    EXPECT_TRUE(cd->IsReady());
}

TEST_F(GamePlaySkillTest, AttackSpeedSkillLastsFiveSecondsAndCannotBeStacked) {
    OpenWithHero(0);
    gp->StartBattle();
    StepSeconds(0.5);  // the opening troops are out
    gp->ActiveATKSPDBoost();
    ASSERT_TRUE(gp->mIsActiveAtkSpd);
    int boosted = 0;
    // Adding the flag counts the boosted characters, and the sum must match the number of the
    // player's troops on the field, so one missed troop fails the test.
    for (engine::Entity* e : eng->find_all_with_tag(CELL_TAG))
        if (auto* c = e->get_component<CharacterBehavior>()) boosted += c->mIsActiveATKSPD;
    EXPECT_EQ(boosted, CountChars(CELL_TAG));
    // Ready again by hand, still in force: a second press does nothing (no second end call).
    Counter(gp->mRightPanelBtn_02, false)->ResetCounter();
    gp->ActiveATKSPDBoost();
    EXPECT_TRUE(Counter(gp->mRightPanelBtn_02, false)->IsReady());
    StepSeconds(5.1);
    EXPECT_FALSE(gp->mIsActiveAtkSpd);
    for (engine::Entity* e : eng->find_all_with_tag(CELL_TAG))
        if (auto* c = e->get_component<CharacterBehavior>()) {
            EXPECT_FALSE(c->mIsActiveATKSPD);
        }
}

TEST_F(GamePlaySkillTest, KnightTroopBurstComesOutOfEveryPortalLockedOrNot) {
    OpenWithHero(0);
    gp->StartBattle();
    StepSeconds(1.0);
    const int before = Commander(CELL).mTotalTroop;
    gp->OnUseKnightSkill(1);
    // Allows 0.06 s for each troop of the burst and a little over. The total is read before the
    // skill, so the opening troops do not count towards the burst.
    StepSeconds(0.06 * GamePlay::KNIGHT_BURST + 0.1);
    // The size covers the whole list of player portals, locked ones included, and each must give
    // KNIGHT_BURST troops.
    EXPECT_EQ(Commander(CELL).mTotalTroop - before, GamePlay::KNIGHT_BURST * static_cast<int>(mng->GetPlayerSpawners().size()));
    EXPECT_FALSE(Counter(gp->mKnightSkill_01, true)->IsReady());
    EXPECT_TRUE(Counter(gp->mKnightSkill_02, true)->IsReady());
}

TEST_F(GamePlaySkillTest, KnightShieldMakesThePlayersTroopsImmune) {
    OpenWithHero(0);
    CharacterBehavior* mine = PlaceChar(CELL, {0.f, Y, 84.f}, 1000);
    CharacterBehavior* theirs = PlaceChar(VIRUS, {0.f, Y, 118.f}, 1000);
    gp->StartBattle();  // the skill buttons live on the in-battle interface
    Step(1);
    gp->OnUseKnightSkill(2);
    EXPECT_TRUE(mine->mIsActiveIgnoreDamage);
    EXPECT_FALSE(theirs->mIsActiveIgnoreDamage);
    // Half of the 1000 health would be gone without the shield; with it the health must not move.
    mine->OnTakeDamage(500, glm::vec3(0.f), false, 99);
    EXPECT_EQ(mine->mHP, 1000);
    gp->OnUseKnightSkill(2);  // cooling down
    // The second press must not lengthen the shield, so one shield time later it is over.
    StepSeconds(CharacterBehavior::IGNORE_DAMAGE_TIME + 0.1);
    EXPECT_FALSE(mine->mIsActiveIgnoreDamage);
}

TEST_F(GamePlaySkillTest, LightningStrikesFourTimesInsideItsRadiusOnly) {
    OpenWithHero(1);
    const float r = gp->mMageLightningVFX->get_component<VFXRangeTest>()->range;
    const glm::vec3 c{2.f, Y, 100.f};
    // The last argument is the defence taken off each strike, as the expected damage below shows.
    // One enemy stands at half the radius, one 2 units beyond it, and a friendly troop at the very
    // centre to show that the strike spares its own side.
    CharacterBehavior* inside = PlaceChar(VIRUS, c + glm::vec3(r * 0.5f, 0.f, 0.f), 100000, 50);
    CharacterBehavior* outside = PlaceChar(VIRUS, c + glm::vec3(0.f, 0.f, r + 2.f), 100000, 50);
    CharacterBehavior* friendly = PlaceChar(CELL, c, 100000, 0);
    gp->StartBattle();
    Step(1);
    Cast(1, c);
    EXPECT_FALSE(Counter(gp->mMageSkillLighning, true)->IsReady());
    EXPECT_EQ(gp->mMageSkillChoosen, 0);
    // The first strike has a delay: nothing may be hurt yet at 0.45 s.
    StepSeconds(0.45);
    EXPECT_EQ(inside->mHP, 100000);
    StepSeconds(1.7);  // 2.15 s: all four strikes landed
    EXPECT_EQ(inside->mHP, 100000 - 4 * (GamePlay::LIGHTNING_DAMAGE - 50));
    EXPECT_EQ(outside->mHP, 100000);
    EXPECT_EQ(friendly->mHP, 100000);
}

TEST_F(GamePlaySkillTest, FrostHitsTheRimAboutTwiceAsHardAsTheCentreAndFreezes) {
    OpenWithHero(1);
    const float r = gp->mMageFrozenVFX->get_component<VFXRangeTest>()->range;
    const glm::vec3 c{2.f, Y, 100.f};
    CharacterBehavior* centre = PlaceChar(VIRUS, c, 100000, 0);
    // Placed just inside the rim so that rounding cannot put it out of range. Damage grows evenly
    // from 1000 at the centre to 2000 at the rim, so 95 % of the way out gives 1000 + 0.95 * 1000
    // = 1950.
    CharacterBehavior* rim = PlaceChar(VIRUS, c + glm::vec3(r * 0.95f, 0.f, 0.f), 100000, 0);
    gp->StartBattle();
    Step(1);
    Cast(2, c);
    // The two short waits pin the hit between 0.8 s and 0.9 s after the cast.
    StepSeconds(0.8);
    EXPECT_EQ(centre->mHP, 100000);
    StepSeconds(0.1);
    const int centreDamage = 100000 - centre->mHP;
    const int rimDamage = 100000 - rim->mHP;
    EXPECT_EQ(centreDamage, 1000);
    EXPECT_NEAR(rimDamage, 1950, 15);
    EXPECT_TRUE(centre->mIsFrozenActive);
    EXPECT_TRUE(rim->mIsFrozenActive);
    EXPECT_FALSE(Counter(gp->mMageSkillFrozen, true)->IsReady());
}

TEST_F(GamePlaySkillTest, MageAimCancelledOverItsButtonAndUsedOverTheGround) {
    OpenWithHero(1);
    gp->StartBattle();
    Step(2);  // layouts settle
    auto* btn = gp->mMageSkillLighning->get_component<engine::ui::RectTransform>();
    const glm::vec2 overButton = btn->screen_rect().center();
    gp->OnChooseMageSkill(1);
    EXPECT_TRUE(gp->mSkillTargetObj->active_self());
    // Letting go over the skill's own button calls the aim off: the choice returns to 0, the
    // marker hides and the cooldown is not spent.
    eng->input().queue(engine::PointerEvent{engine::PointerEvent::Type::Down, overButton, 0});
    eng->input().queue(engine::PointerEvent{engine::PointerEvent::Type::Up, overButton, 0});
    Step(1);
    EXPECT_EQ(gp->mMageSkillChoosen, 0);
    EXPECT_FALSE(gp->mSkillTargetObj->active_self());
    EXPECT_TRUE(Counter(gp->mMageSkillLighning, true)->IsReady());

    const glm::vec3 target{2.f, Y, 100.f};
    // The ground point is turned into a pixel for the pointer, and the game turns it back into a
    // ground point. The 0.2 tolerance below leaves room for that round trip.
    const glm::vec3 sp = engine::Camera::main()->world_to_screen(target);
    gp->OnChooseMageSkill(1);
    eng->input().queue(engine::PointerEvent{engine::PointerEvent::Type::Down, {sp.x, sp.y}, 0});
    eng->input().queue(engine::PointerEvent{engine::PointerEvent::Type::Up, {sp.x, sp.y}, 0});
    Step(1);
    EXPECT_FALSE(Counter(gp->mMageSkillLighning, true)->IsReady());
    const glm::vec3 at = gp->mMageLightningVFX->transform().position();
    EXPECT_NEAR(at.x, target.x, 0.2f);
    EXPECT_NEAR(at.z, target.z, 0.2f);
    // The effect stands MAGE_TARGET_RAISE above the ground point that was aimed at.
    EXPECT_NEAR(at.y, Y + GamePlay::MAGE_TARGET_RAISE, 0.01f);
}

TEST_F(GamePlaySkillTest, RestartResetsSkillsBoostersAndCounters) {
    OpenWithHero(0);
    auto* sys = eng->find_any("BoosterSystem")->get_component<BoosterSystemCtrl>();
    Step(1);
    sys->OfferedItems()[0]->OnBoostSlected();
    gp->StartBattle();
    StepSeconds(1.0);
    gp->ActiveATKSPDBoost();
    gp->ActiveSpawnSpd();
    gp->OnUseKnightSkill(1);
    gp->OnUseKnightSkill(2);
    // Set by hand so that the reset has an enemy loss count to clear; the ASSERT_GT below does the
    // same for the player's troop total, since a zero after the restart would otherwise prove
    // nothing.
    Commander(VIRUS).mTotalTroopDead = 4;
    StepSeconds(1.0);
    ASSERT_GT(Commander(CELL).mTotalTroop, 0);

    gp->RestartBattle();
    Step(1);
    EXPECT_FALSE(gp->mIsActiveAtkSpd);
    for (auto* b : {&gp->mRightPanelBtn_01, &gp->mRightPanelBtn_02}) EXPECT_TRUE(Counter(*b, false)->IsReady());
    for (auto* b : {&gp->mKnightSkill_01, &gp->mKnightSkill_02}) EXPECT_TRUE(Counter(*b, true)->IsReady());
    EXPECT_EQ(gp->GetBooster(), nullptr);
    for (CharacterType side : {CELL, VIRUS}) {
        EXPECT_EQ(Commander(side).mTotalTroop, 0);
        EXPECT_EQ(Commander(side).mTotalTroopDead, 0);
    }
    // Neither count can be negative, so a zero sum means that both sides are off the field.
    EXPECT_EQ(CountChars(CELL_TAG) + CountChars(VIRUS_TAG), 0);
    EXPECT_TRUE(gp->mBattleBtn->active_self());
    EXPECT_FALSE(gp->mGameplayUI->active_self());
    for (auto& s : mng->GetEnemySpawners()) {
        EXPECT_TRUE(s->IsAlive());
    }
    EXPECT_EQ(ai->mCurrentWay, 0);
    // The ended skill's timer does not fire into the new battle.
    gp->StartBattle();
    gp->ActiveATKSPDBoost();
    // The first boost was 1.0 s old at the restart, so after one frame and these 4.0 s its five
    // seconds have run out, while the second boost still has about one second left. An end call
    // kept from the old battle would switch the new boost off here.
    StepSeconds(4.0);
    EXPECT_TRUE(gp->mIsActiveAtkSpd);
}

}  // namespace
