// At scene start only the main page shows, every page back at position zero.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/menus/MenuUIComponent.h"
#include "platform/headless/HeadlessRunner.h"

// Builds two pages away from the origin, runs the first frame and checks that both are moved to
// zero while only the main one stays visible. The offset start matters, as pages created at zero
// would pass without being moved. Entering the hidden page afterwards must show it.
TEST(MenuUIComponent, OnlyTheMainPageStartsVisibleAtZero) {
    engine::Engine engine;
    engine::headless::Runner runner(engine);
    engine::Entity* canvas = engine::ui::make_canvas(engine, "MainCanVas");
    engine::Entity* pages[2];
    const eMenuDef defs[2] = {MENU_MAIN, MENU_TROOP_SHOP};
    for (int i = 0; i < 2; ++i) {
        pages[i] = engine::ui::make_node(engine, "Page", &canvas->transform(), {.pos = {-1080.f, 50.f}});
        pages[i]->add_component<MenuUIComponent>()->mMenuDef = defs[i];
    }
    runner.run_frames(1);
    EXPECT_TRUE(pages[0]->active_self());
    EXPECT_FALSE(pages[1]->active_self());
    for (auto* p : pages) EXPECT_EQ(engine::ui::RectTransform::of(*p)->anchored_position(), glm::vec2(0.f));
    pages[1]->get_component<MenuUIComponent>()->OnEnter();
    EXPECT_TRUE(pages[1]->active_self());
}
