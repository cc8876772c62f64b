// A portal's own button in the battle: a tap on an open portal's body opens its troop choice and a
// second tap closes it; a locked portal takes no tap; a tap on a portal never starts the battle;
// a troop of the choice, tapped, becomes what the portal makes.
#include "GamePlayFixture.h"

#include "engine/core/Camera.h"
#include "engine/io/Preferences.h"
#include "game/data/GlobalDefine.h"

namespace {

class PortalButtonTest : public GamePlayFixture {
protected:
    // A finger on the screen, down and up in one frame.
    void TapAt(glm::vec2 at) {
        eng->input().queue(engine::PointerEvent{engine::PointerEvent::Type::Down, at, 0});
        eng->input().queue(engine::PointerEvent{engine::PointerEvent::Type::Up, at, 0});
        Step(1);
    }
    // Where a world point shows on the screen, in pixels.
    static glm::vec2 OnScreen(glm::vec3 world) {
        const glm::vec3 s = engine::Camera::main()->world_to_screen(world);
        EXPECT_GT(s.z, 0.f);
        return glm::vec2(s);
    }
    static engine::Entity& Button(CharSpawner& portal) { return portal.transform().find("PortalButton")->entity(); }
    bool ChoiceOpen(CharSpawner& portal) { return portal.mTroopSelectionMenu->active_self(); }
    // Opens the stage and lets the portals start (they read their saved troop then).
    void OpenAndSettle(int stage, const std::function<void(PlayerProfile&)>& profile = {}) {
        Open(stage, profile);
        StepSeconds(0.2);
    }
    CharSpawner* FirstPortal(bool unlocked) {
        for (const auto& p : mng->GetPlayerSpawners())
            if (p && p->IsUnlocked() == unlocked) return p.get();
        return nullptr;
    }
};

TEST_F(PortalButtonTest, TapOnAnOpenPortalTogglesItsTroopChoiceAndStartsNothing) {
    OpenAndSettle(3);
    CharSpawner* portal = FirstPortal(true);
    ASSERT_NE(portal, nullptr);
    ASSERT_FALSE(ChoiceOpen(*portal));
    const glm::vec2 body = OnScreen(Button(*portal).transform().position());
    TapAt(body);
    EXPECT_TRUE(ChoiceOpen(*portal));
    EXPECT_FALSE(portal->mIsStartSpawn);  // the battle has not started
    EXPECT_TRUE(gp->mBattleBtn->active_self());
    TapAt(body);
    EXPECT_FALSE(ChoiceOpen(*portal));
    // A tap beside the portals, on the open field, opens nothing.
    TapAt(OnScreen(portal->transform().position() + glm::vec3(0.f, 0.f, 12.f)));
    for (const auto& p : mng->GetPlayerSpawners()) EXPECT_FALSE(ChoiceOpen(*p)) << p->mPortalId;
}

TEST_F(PortalButtonTest, ALockedPortalTakesNoTap) {
    OpenAndSettle(3);
    CharSpawner* locked = FirstPortal(false);
    ASSERT_NE(locked, nullptr);
    TapAt(OnScreen(Button(*locked).transform().position()));
    EXPECT_FALSE(ChoiceOpen(*locked));
}

TEST_F(PortalButtonTest, ATroopTappedInTheChoiceIsWhatThePortalMakes) {
    OpenAndSettle(3, [](PlayerProfile& p) { p.GetArmyProfile().UnlockTroop(1); });
    CharSpawner* portal = FirstPortal(true);
    ASSERT_NE(portal, nullptr);
    ASSERT_EQ(portal->mAttribute.CHAR_ID, 0);
    TapAt(OnScreen(Button(*portal).transform().position()));
    ASSERT_TRUE(ChoiceOpen(*portal));
    engine::Entity& troop1 = portal->mListTroopUIContent->transform().find("Troop_1")->entity();
    ASSERT_TRUE(troop1.active_self());  // owned, so offered
    Step(1);                            // laid out
    TapAt(OnScreen(troop1.transform().position()));
    EXPECT_EQ(portal->mAttribute.CHAR_ID, 1);
    EXPECT_FALSE(ChoiceOpen(*portal));
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PortalSaveKey(portal->mPortalId), 0), 1);
}

}  // namespace
