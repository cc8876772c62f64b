#pragma once
// An engine over a throw-away data folder and the shipped content, with stand-in scenes the shell
// moves between: "MainGame" as the main map needs it (the kept main canvas, a camera, the loading
// screen, the persistent managers) and battle scenes that are only a camera.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/UrlOpener.h"
#include "engine/ui/Ui.h"
#include "game/app/GameMng.h"
#include "game/app/SceneLoading.h"
#include "game/battle/BattlefieldMng.h"
#include "game/castle/CastleDefenceMng.h"
#include "game/menus/KeepAliveCtrl.h"
#include "game/menus/PopupMng.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/RecordingUrlBackend.h"
#include "tests/game/data/DataTestSupport.h"

class AppShellFixture : public DataFixture {
protected:
    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<engine::headless::Runner> mRunner;
    int mMainGameBuilds = 0;
    bool mWithModeController = false;  // "MainGame" also gets its CastleDefenceMng

    void SetUp() override {
        DataFixture::SetUp();
        engine::resources::set_content_root(Shipped());
        NewProcess();
    }
    void TearDown() override {
        mRunner.reset();
        mEngine.reset();
        DataFixture::TearDown();
    }

    // A fresh engine (and shell state), as at the next start of the program; the data folder stays.
    void NewProcess() {
        mRunner.reset();
        mEngine.reset();
        Restart();
        engine::set_data_dir(Data());
        mEngine = std::make_unique<engine::Engine>();
        mRunner = std::make_unique<engine::headless::Runner>(*mEngine);
        mEngine->scenes().register_scene(std::string(GameMng::MAIN_SCENE), [this](engine::Engine& e) { BuildMainGame(e); });
        for (std::string_view battle : {GameMng::GAME_PLAY_SCENE, GameMng::INFINITY_SCENE})
            mEngine->scenes().register_scene(std::string(battle), [](engine::Engine& e) { MakeCamera(e); });
    }

    static engine::Entity* MakeCamera(engine::Engine& e) {
        engine::Entity* cam = e.create("Main Camera");
        cam->set_tag("MainCamera");
        cam->add_component<engine::Camera>();
        return cam;
    }

    void BuildMainGame(engine::Engine& e) {
        ++mMainGameBuilds;
        MakeCamera(e);
        PopupMng::Create(e);
        if (!BattlefieldMng::Instance()) e.create("BattlefieldMng")->add_component<BattlefieldMng>();
        if (mWithModeController) e.create("bastelmorGP")->add_component<CastleDefenceMng>();
        // The kept main canvas; the copy a later load makes goes with its holder.
        engine::Entity* canvas = engine::ui::make_canvas(e, "MainCanVas");
        canvas->add_component<KeepAliveCtrl>();
        engine::ui::make_node(e, "MainMenu", &canvas->transform());
        engine::Entity* world = e.create("Main3DWorld", &canvas->transform());
        SceneLoading::LoadingScreenParts loading = SceneLoading::BuildLoadingScreen(e);
        auto* shell = e.create(std::string(GameMng::OBJECT_NAME))->add_component<GameMng>();
        shell->mMainSceneCanvas = canvas;
        shell->mMain3DWorld = world;
        shell->mLoadingScreen = loading.screen;
        shell->mLoadingSlider = loading.bar;
    }

    void LoadMain() { mEngine->scenes().load(std::string(GameMng::MAIN_SCENE)); }
    bool RunUntilScene(std::string_view scene, int maxFrames = 600) {
        return mRunner->run_until([&] { return mEngine->scenes().active_scene() == scene; }, maxFrames);
    }
    void RunSeconds(double s) { mRunner->run_frames(static_cast<int>(s * 60.0 + 0.5)); }

    GameMng* Shell() const { return GameMng::Instance(); }
    engine::Entity* Canvas() const { return Shell() ? Shell()->mMainSceneCanvas.get() : nullptr; }
    bool RatePopupShown() const { return PopupMng::Instance() && PopupMng::Instance()->mRatePopup->active_self(); }
    std::vector<std::string> OpenedUrls() {
        // The runner installed the recording backend.
        auto* rec = dynamic_cast<engine::headless::RecordingUrlBackend*>(mEngine->service<engine::UrlOpener>().backend());
        return rec ? rec->opened : std::vector<std::string>{};
    }
};
