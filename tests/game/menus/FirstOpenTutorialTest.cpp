// The first opening's tutorial on the map: it points at PLAY, then at the stage popup's FIGHT,
// presses them for the player and is done for good after the second tap.
#include <gtest/gtest.h>

#include "engine/io/Preferences.h"
#include "game/features/TutMng.h"
#include "game/menus/FirstOpenTutorial.h"
#include "game/menus/GameLevelInfo.h"
#include "tests/game/menus/MainMapFixture.h"

namespace {

using FirstOpen = MainMapFixture;

TEST_F(FirstOpen, ANewPlayerIsLedThroughPlayAndFightOnceOnly) {
    engine::prefs().set_int(GlobalDefine::PREF_FIRST_OPEN, 0);
    Build();
    Frames(2);
    auto* tut = Find(FirstOpenTutorial::OBJECT_NAME)->get_component<TutMng>();
    ASSERT_TRUE(tut->mTutMenu->active_in_hierarchy());
    ASSERT_NE(tut->mCurrentObjectUI.get(), nullptr);
    EXPECT_EQ(tut->mCurrentObjectUI->name(), "PlayNext");
    EXPECT_EQ(tut->mText->text, "My Commander, fight your first battle");
    EXPECT_TRUE(tut->mText->entity().parent()->active_self());

    // A tap beside the highlighted button does nothing; one on it presses it.
    const auto target = tut->TargetScreenRect();
    ASSERT_TRUE(target);
    EXPECT_FALSE(tut->OnUserTap(target->center() + glm::vec2(0.f, -4.f * target->size.y)));
    EXPECT_FALSE(main->mInfoPopup->entity().active_in_hierarchy());
    EXPECT_TRUE(tut->OnUserTap(target->center()));
    Frames(40);
    ASSERT_TRUE(main->mInfoPopup->entity().active_in_hierarchy()) << "PLAY opened the stage popup";
    EXPECT_EQ(main->mInfoPopup->GetLevelId(), 1);
    ASSERT_NE(tut->mCurrentObjectUI.get(), nullptr);
    EXPECT_EQ(tut->mCurrentObjectUI->name(), "Fight");
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_FIRST_OPEN, 0), 0);

    tut->OnUserClick();
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_FIRST_OPEN, 0), 1);
    EXPECT_FALSE(tut->mTutMenu->active_self());
}

TEST_F(FirstOpen, ADoneTutorialNeverCoversTheMap) {
    Build();
    Frames(2);
    auto* tut = Find(FirstOpenTutorial::OBJECT_NAME)->get_component<TutMng>();
    EXPECT_FALSE(tut->mTutMenu->active_in_hierarchy());
}

}  // namespace
