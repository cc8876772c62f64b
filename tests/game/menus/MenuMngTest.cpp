// Page switching: the order of enter and leave calls, sliding pages entering before the old page
// leaves, the scenery shown behind the main map only, and requests that change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/menus/MenuMng.h"
#include "game/menus/MenuPage.h"
#include "game/menus/MenuUIComponent.h"
#include "platform/headless/HeadlessRunner.h"

namespace {

// Records the order in which pages are entered and left while the menu manager switches between
// them. The fixture builds a small canvas with three pages, and each page writes its calls to one
// shared log that this pointer leads to. The pointer is set before the pages are built and cleared
// when the fixture ends, because the log belongs to the fixture. Tests clear the log before an
// action, so that it holds only what that action caused.
std::vector<std::string>* gLog = nullptr;

// Notes the call first and then passes it to the MenuUIComponent on the same entity, which does
// the real showing and hiding. That component must therefore be present.
class RecordingPage : public engine::Behaviour, public MenuPage {
public:
    std::string name;
    void OnEnter() override {
        gLog->push_back(name + ".enter");
        entity().get_component<MenuUIComponent>()->OnEnter();
    }
    void OnExit() override {
        gLog->push_back(name + ".exit");
        entity().get_component<MenuUIComponent>()->OnExit();
    }
};

// The runner keeps working on the engine it is given, so the engine is declared first and outlives
// it.
struct MenuMngFixture : ::testing::Test {
    engine::Engine engine;
    engine::headless::Runner runner{engine};
    std::vector<std::string> log;
    MenuMng* mng = nullptr;
    engine::Entity* world = nullptr;
    engine::Entity *mainPage = nullptr, *troopPage = nullptr, *formPage = nullptr;

    // Makes a page stretched over the canvas that carries its identity in one component and the
    // recording in another.
    engine::Entity* Page(engine::Entity* canvas, const std::string& name, eMenuDef def) {
        engine::Entity* p = engine::ui::make_node(engine, name, &canvas->transform(), engine::ui::NodeSpec::stretch());
        p->add_component<MenuUIComponent>()->mMenuDef = def;
        p->add_component<RecordingPage>()->name = name;
        return p;
    }

    MenuMngFixture() {
        gLog = &log;
        // The manager's page references are filled in during the build, before any frame runs,
        // because its start already needs the main page.
        engine.build([&] {
            world = engine.create("3DWorld");
            engine::Entity* canvas = engine::ui::make_canvas(engine, "MainCanVas");
            mainPage = Page(canvas, "main", MENU_MAIN);
            troopPage = Page(canvas, "troop", MENU_TROOP);
            formPage = Page(canvas, "form", MENU_FORM);
            mng = engine::ui::make_node(engine, "MenuMng", &canvas->transform())->add_component<MenuMng>();
            mng->mMainMenu = mainPage;
            mng->mTroopMenu = troopPage;
            mng->mFormMenu = formPage;
            mng->m3DWorld = world;
        });
        // The first frame runs the start of the objects, which enters the main page. Each test
        // therefore begins with "main.enter" in the log.
        runner.run_frames(1);
    }
    ~MenuMngFixture() override { gLog = nullptr; }
};

TEST_F(MenuMngFixture, StartEntersTheMainPageAndEnteringItAgainDoesNothing) {
    EXPECT_EQ(log, (std::vector<std::string>{"main.enter"}));
    EXPECT_EQ(mng->CurrentMenuDef(), MENU_MAIN);
    world->set_active(false);  // a re-entry would show it again
    mng->EnterMenu(MENU_MAIN);
    mng->OnBackToMain();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(world->active_self());
}

TEST_F(MenuMngFixture, SlidingPagesEnterBeforeTheOldPageLeavesAndOthersAfter) {
    log.clear();
    // The form page slides, so it enters while the main page is still there, and the main page
    // leaves afterwards.
    mng->OpenMenu(MENU_FORM);
    EXPECT_EQ(log, (std::vector<std::string>{"form.enter", "main.exit"}));
    EXPECT_FALSE(world->active_self());
    EXPECT_EQ(engine::ui::RectTransform::of(*formPage)->anchored_position(), glm::vec2(1080.f, 0.f));  // slides in from the right
    // The slide begins one page width to the right, at 1080, and has to be over within 20 frames.
    runner.run_frames(20);
    EXPECT_EQ(engine::ui::RectTransform::of(*formPage)->anchored_position(), glm::vec2(0.f));

    log.clear();
    // Neither this switch nor the way back to main slides, so here the old page leaves before the
    // new one enters.
    mng->EnterMenu(MENU_TROOP);
    EXPECT_EQ(log, (std::vector<std::string>{"form.exit", "troop.enter"}));
    log.clear();
    mng->OnBackToMain();
    EXPECT_EQ(log, (std::vector<std::string>{"troop.exit", "main.enter"}));
    EXPECT_TRUE(world->active_self());
    EXPECT_EQ(mng->CurrentMenuDef(), MENU_MAIN);
}

TEST_F(MenuMngFixture, PanelsAndMissingPagesLeaveTheCurrentPage) {
    log.clear();
    // Mixes identities that have no page set in this fixture with two numbers outside the range,
    // MENU_COUNT and -1. None of them may cause an enter or leave call.
    for (int id : {int(MENU_TROOP_DETAIL), int(MENU_STAGE), int(MENU_REWARD_PATH), int(MENU_TROOP_SHOP), int(MENU_COUNT), -1})
        mng->OpenMenu(id);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(mng->CurrentMenuDef(), MENU_MAIN);
    EXPECT_TRUE(mainPage->active_self());
    // Leaving "unless it is the current one" does nothing for the current page's own identity.
    mng->ExitCurrentMenu(MENU_MAIN);
    EXPECT_TRUE(log.empty());
    // Any other identity makes the current page leave, but no new page is entered in its place.
    mng->ExitCurrentMenu(MENU_TROOP);
    EXPECT_EQ(log, (std::vector<std::string>{"main.exit"}));
    EXPECT_EQ(mng->CurrentMenuDef(), MENU_MAIN);  // still recorded; EnterMenu replaces it
}

TEST_F(MenuMngFixture, ASecondManagerRemovesItself) {
    MenuMng* second = nullptr;
    engine.build([&] { second = engine.create("MenuMng2")->add_component<MenuMng>(); });
    // The surplus manager is gone after one frame, and the instance must still be the first one.
    runner.run_frames(1);
    EXPECT_EQ(MenuMng::Instance(), mng);
    EXPECT_EQ(engine.find_objects_of_type<MenuMng>(true).size(), 1u);
    (void)second;
}

}  // namespace
