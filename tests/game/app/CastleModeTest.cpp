// The castle-defence mode reached from the main map: its Castle button opens the mode's scene over
// the hidden map, and the mode's own button goes back to a map that is shown again.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneCatalogue.h"
#include "engine/ui/Selectable.h"
#include "game/app/CastleSceneBuilder.h"
#include "game/app/GameMng.h"
#include "game/app/MainGameSceneBuilder.h"
#include "game/castle/CastleDefenceMng.h"
#include "game/castle/CastleMainMenu.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

class CastleModeTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        engine::resources::set_content_root(Shipped());
        mEngine = std::make_unique<engine::Engine>();
        mRunner = std::make_unique<engine::headless::Runner>(*mEngine);
        MainGameSceneBuilder::Add(mScenes);
        CastleSceneBuilder::Add(mScenes);
        mScenes.install(*mEngine);
    }
    void TearDown() override {
        // The runner was built over the engine, so it goes first, and both go before the base
        // fixture takes its data down.
        mRunner.reset();
        mEngine.reset();
        DataFixture::TearDown();
    }
    bool RunUntilScene(std::string_view scene) {
        // The frame limit turns a load that never finishes into a failed assertion instead of a
        // hang.
        return mRunner->run_until([&] { return mEngine->scenes().active_scene() == scene; }, 900);
    }
    // Null means either no such entity or one without a Button, so assert the result before
    // pressing it.
    engine::ui::Button* Find(std::string_view name) const {
        engine::Entity* e = mEngine->find_any(name);
        return e ? e->get_component<engine::ui::Button>() : nullptr;
    }

    engine::SceneCatalogue mScenes;
    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<engine::headless::Runner> mRunner;
};

TEST_F(CastleModeTest, TheMainMapsCastleButtonOpensTheModeAndItsMapButtonComesBack) {
    mEngine->scenes().load(MainGameSceneBuilder::SCENE);
    mRunner->run_frames(30);
    engine::ui::Button* castle = Find("CastleBtn");
    ASSERT_NE(castle, nullptr);
    ASSERT_TRUE(castle->entity().active_in_hierarchy());
    castle->press();
    ASSERT_TRUE(RunUntilScene(CastleSceneBuilder::SCENE));
    // The wait ends as soon as the scene name changes; these frames let the new scene's objects
    // settle before they are examined.
    mRunner->run_frames(5);
    GameMng* shell = GameMng::Instance();
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(shell->mMainSceneCanvas);
    EXPECT_FALSE(shell->mMainSceneCanvas->active_self());  // the map's canvas is not drawn over the mode
    CastleDefenceMng* gp = CastleDefenceMng::Instance();
    ASSERT_NE(gp, nullptr);
    EXPECT_TRUE(gp->mMainMenu->entity().active_self());

    engine::ui::Button* back = Find("MapBtn");
    ASSERT_NE(back, nullptr);
    back->press();
    ASSERT_TRUE(RunUntilScene(MainGameSceneBuilder::SCENE));
    mRunner->run_frames(5);
    // Fetched again rather than through shell, so the check holds whichever instance the reload
    // leaves in place.
    ASSERT_NE(GameMng::Instance(), nullptr);
    EXPECT_TRUE(GameMng::Instance()->mMainSceneCanvas->active_self());
}

}  // namespace
