// What only a developer sees on the main map: the frame counter shows with the developer overlay
// (F3 in the window) and never otherwise, headless runs included.
#include <gtest/gtest.h>

#include "engine/core/DevOverlay.h"
#include "game/menus/MenuMng.h"
#include "tests/game/menus/MainMapFixture.h"

namespace {

using DeveloperReadouts = MainMapFixture;

TEST_F(DeveloperReadouts, TheFrameCounterFollowsTheDeveloperOverlay) {
    Build();
    MenuMng* menus = MenuMng::Instance();
    ASSERT_NE(menus, nullptr);
    ASSERT_TRUE(menus->FPS);
    Frames(3);
    EXPECT_FALSE(menus->FPS->entity().active_in_hierarchy()) << "no overlay: no frame counter";

    mEngine->service<engine::DevOverlay>().shown = true;
    Frames(2);
    EXPECT_TRUE(menus->FPS->entity().active_in_hierarchy());
    EXPECT_EQ(menus->FPS->text, "60");  // the headless fixed step

    mEngine->service<engine::DevOverlay>().shown = false;
    Frames(1);
    EXPECT_FALSE(menus->FPS->entity().active_in_hierarchy());
}

}  // namespace
