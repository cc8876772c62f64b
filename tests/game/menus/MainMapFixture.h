#pragma once
// The real "MainGame" scene over the shipped content, with a throw-away data folder and fresh
// singletons, built after the test has shaped the profile.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Ui.h"
#include "game/app/MainGameSceneBuilder.h"
#include "game/battle/BattlefieldMng.h"
#include "game/data/GlobalDefine.h"
#include "game/features/RewardPathSystem.h"
#include "game/features/RouletteSystem.h"
#include "game/menus/MainMenu.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/game/data/DataTestSupport.h"

#include "game/app/GameMng.h"

class MainMapFixture : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        engine::resources::set_content_root(Shipped());
        ArmyConfig::Instance().InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
        ArmyConfig::Instance().InitFormData(GlobalDefine::FORM_CONFIG_FILE);
        BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
        RewardPathSystem::Instance().InitReward();
        // A player past the first opening's tutorial, which would cover the map (its own test
        // sets this back).
        engine::prefs().set_int(GlobalDefine::PREF_FIRST_OPEN, 1);
        mEngine = std::make_unique<engine::Engine>();
        mRunner = std::make_unique<engine::headless::Runner>(*mEngine);
    }
    void TearDown() override {
        mRunner.reset();
        mEngine.reset();
        DataFixture::TearDown();
    }

    // Builds the scene and runs its first frames (start of every object).
    MainMenu* Build() {
        main = MainGameSceneBuilder::Build(*mEngine);
        mRunner->run_frames(2);
        return main;
    }
    void Frames(int n) { mRunner->run_frames(n); }

    engine::Entity* Icon(int id) const { return main->GetStageIcon(id); }
    glm::vec4 Tint(int id) const { return Icon(id)->get_component<engine::ui::Image>()->color; }
    bool Clickable(int id) const { return Icon(id)->get_component<engine::ui::Button>()->interactable(); }
    bool StarsShown(int id) const { return Icon(id)->transform().find("Star")->entity().active_self(); }
    int LitStars(int id) const {
        int n = 0;
        for (engine::Transform* slot : Icon(id)->transform().find("Star")->children()) n += slot->child(0)->entity().active_self();
        return n;
    }
    engine::Entity* Find(std::string_view name) const { return mEngine->find_any(name); }

    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<engine::headless::Runner> mRunner;
    MainMenu* main = nullptr;
};
