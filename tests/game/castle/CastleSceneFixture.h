#pragma once
// The castle-defence scene as the game builds it, in a throw-away data folder, stepped at the fixed
// rate: the battle tests play a stage through its real parts.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneCatalogue.h"
#include "engine/io/Preferences.h"
#include "game/app/CastleSceneBuilder.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TowerCtrl.h"
#include "game/castle/CastleDefenceMng.h"
#include "game/castle/CastleMainMenu.h"
#include "game/data/GlobalDefine.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/game/data/DataTestSupport.h"

class CastleSceneFixture : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        engine::resources::set_content_root(Shipped());
    }
    void TearDown() override {
        Close();
        DataFixture::TearDown();
    }
    // The scene opened at `stage` (0: whatever the save says).
    CastleDefenceMng* Open(int stage = 0, std::uint64_t seed = 7) {
        if (stage > 0) engine::prefs().set_int(GlobalDefine::PREF_PLAYER_STAGE, stage);
        engine::EngineConfig cfg;
        cfg.seed = seed;
        mEngine = std::make_unique<engine::Engine>(cfg);
        mRunner = std::make_unique<engine::headless::Runner>(*mEngine);
        CastleSceneBuilder::Add(mScenes);
        mScenes.install(*mEngine);
        mEngine->scenes().load(CastleSceneBuilder::SCENE);
        mRunner->run_frames(2);
        return CastleDefenceMng::Instance();
    }
    void Close() {
        mRunner.reset();
        mEngine.reset();
        mScenes = engine::SceneCatalogue();
    }
    void Seconds(float s) { mRunner->run_frames(static_cast<int>(s * 60.f) + 1); }
    // A castle brought down at once: the fall plays out as a siege's last blow would.
    void Fell(TowerCtrl* castle) {
        ASSERT_NE(castle, nullptr);
        castle->OnTakeDamage(castle->mHp + 1);
    }
    int Count(const char* tag) const {
        int n = 0;
        mEngine->for_each_with_tag(tag, [&](engine::Entity* e) { n += e->get_component<CharacterBehavior>() != nullptr; });
        return n;
    }
    int Events(const std::string& name) const {
        int n = 0;
        for (const auto& ev : AnalyticsMng::Instance().GetSentEvents()) n += ev.name == name;
        return n;
    }

    engine::SceneCatalogue mScenes;
    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<engine::headless::Runner> mRunner;
};
