#pragma once
// The whole campaign battle scene "GamePlaySence" built from its layout data, for a chosen stage
// and profile, in a data folder of its own (profile, preference keys, analytics log).
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "game/app/CampaignBattleScene.h"
#include "game/app/GameContext.h"
#include "game/battle/BattlefieldMng.h"
#include "game/battle/BoosterSystemCtrl.h"
#include "game/battle/CountDownBtnCtrl.h"
#include "game/battle/EnemyCommanderAI.h"
#include "game/battle/GamePlay.h"
#include "game/battle/GamePlaySceneBuilder.h"
#include "game/battle/units/CharSpawner.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/battle/units/templates/TroopTemplates.h"
#include "game/data/ArmyConfig.h"
#include "game/data/PlayerProfile.h"
#include "game/features/DailyMissionSystem.h"
#include "game/services/AnalyticsMng.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class GamePlayFixture : public ::testing::Test {
protected:
    std::optional<GameContext> mContext;  // made before the engine, gone after it
    void SetUp() override {
        engine::log::set_stderr_enabled(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mData = std::filesystem::temp_directory_path() /
                ("pl_gp_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mData);
        std::filesystem::create_directories(mData);
        engine::set_data_dir(mData);
        mContext.emplace();
        PlayerProfile::Instance().LoadData();
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        eng.reset();
        mContext.reset();
        std::filesystem::remove_all(mData);
    }

    // A new process state for the next case of a table: engine, data folder, profile.
    void Fresh() {
        if (!mFresh) {
            mFresh = true;  // the first case uses the test's own set-up
            return;
        }
        TearDown();
        SetUp();
    }

    // Builds the battle scene for `stage` and runs its first frame (the battlefield is built then).
    void Open(int stage, const std::function<void(PlayerProfile&)>& profile = {}) {
        if (profile) profile(PlayerProfile::Instance());
        eng->build([&] { mng = eng->create("BattlefieldMng")->add_component<BattlefieldMng>(); });
        // The scene as the game assembles it (with the menus' slide and message popup).
        CampaignBattleScene::Register(*eng);
        eng->scenes().load(GamePlaySceneBuilder::SCENE, GamePlaySceneBuilder::StageParams(stage));
        gp = eng->find("GamePlay")->get_component<GamePlay>();
        ai = eng->find("EnemyCommander")->get_component<EnemyCommanderAI>();
        Step(1);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng->step();
    }
    void StepSeconds(double s) { Step(static_cast<int>(std::lround(s * 60.0))); }

    TheCommanderCtrl& Commander(CharacterType side) {
        return *eng->find(side == CELL ? "TheCommander" : "EnemyCommander")->get_component<TheCommanderCtrl>();
    }
    int CountChars(const char* tag) {
        int n = 0;
        for (engine::Entity* e : eng->find_all_with_tag(tag))
            if (e->get_component<CharacterBehavior>()) ++n;
        return n;
    }
    // Every character of the side gone at once (frame end).
    void ClearSide(const char* tag) {
        for (engine::Entity* e : eng->find_all_with_tag(tag))
            if (e->get_component<CharacterBehavior>()) e->destroy();
        Step(1);
    }
    // A troop standing still on the field (no walking, no attacking), for share counts and skills.
    CharacterBehavior* PlaceChar(CharacterType side, glm::vec3 pos, int hp = 100000, int def = 0) {
        const int id = side == CELL ? 0 : 100;
        const TroopConfig* tc = ArmyConfig::Instance().GetTroopConfigById(id);
        engine::Entity* e = eng->instantiate(tc->GetGamePrefabPath(), pos);
        TroopTemplates::SetSide(*e, side);
        auto* c = e->get_component<CharacterBehavior>();
        c->SetUpAttribute(TroopAttribute(0, 0, hp, 1, def, 1.f, 1.5f, 0.f));
        c->mTroopId = id;
        Commander(side).Enlist(*c);
        c->mAtkType = TROOP_ATK_SHORT;
        c->SetupLevel(1);
        c->SetAutoAtk(false);
        return c;
    }
    int SentCount(const std::string& event) {
        int n = 0;
        for (const auto& e : AnalyticsMng::Instance().GetSentEvents())
            if (e.name == event) ++n;
        return n;
    }

    bool mFresh = false;
    std::filesystem::path mData;
    std::unique_ptr<engine::Engine> eng;
    BattlefieldMng* mng = nullptr;
    GamePlay* gp = nullptr;
    EnemyCommanderAI* ai = nullptr;
};
