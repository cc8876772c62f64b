#pragma once
// The Infinity scene "InfinitiGameScene" built as the game builds it, in a data folder and game
// context of its own, stepped at 60 frames a second. The controller's and the roster's random draws
// can be steered: `Steer()` makes every draw the lowest value, except the one-group-or-waves draw
// R(0, 4) and the percent draws R(1, 101), which answer `mWaves` and `mPercent`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/io/Storage.h"
#include "game/app/GameContext.h"
#include "game/app/InfinityBattleScene.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/CharacterType.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/features/DailyMissionSystem.h"
#include "game/infinity/InfinityGameMng.h"
#include "game/infinity/PlayerTroopMng.h"

class InfinityFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::set_stderr_enabled(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mData = std::filesystem::temp_directory_path() /
                ("pl_inf_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mData);
        std::filesystem::create_directories(mData);
        engine::set_data_dir(mData);
        mContext.emplace();
        eng = std::make_unique<engine::Engine>();
        InfinityBattleScene::Prepare(*eng);
    }
    void TearDown() override {
        eng.reset();
        mContext.reset();
        std::filesystem::remove_all(mData);
        engine::log::set_stderr_enabled(true);
    }

    // Builds the scene and runs its first frame. The first Infinity tutorial is taken as done
    // unless asked for.
    void Open(bool tutorial = false) {
        if (!tutorial) engine::prefs().set_int(GlobalDefine::PREF_FIRST_INFINITY_BATTLE, 1);
        InfinityBattleScene::Register(*eng);
        eng->scenes().load(InfinityBattleScene::SCENE);
        gm = eng->find(InfinityGameMng::OBJECT_NAME)->get_component<InfinityGameMng>();
        roster = gm->mPlayerTroopMng.get();
        Step(1);
    }

    void Steer() {
        const auto draw = [this](int a, int b) {
            if (a == 0 && b == 4) return mWaves;
            if (a == 1 && b == 101) return mPercent;
            return a;
        };
        gm->mDraw = draw;
        roster->mDraw = draw;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng->step();
    }
    void StepSeconds(double s) { Step(static_cast<int>(std::lround(s * 60.0))); }

    int Count(CharacterType side) {
        int n = 0;
        for (engine::Entity* e : eng->find_all_with_tag(SideTag(side)))
            if (!e->is_destroying() && e->get_component<CharacterBehavior>()) ++n;
        return n;
    }
    // Every standing character of the side is removed as a death removes it.
    void KillAll(CharacterType side) {
        for (engine::Entity* e : eng->find_all_with_tag(SideTag(side)))
            if (auto* c = e->get_component<CharacterBehavior>(); c && !e->is_destroying()) c->RemoveChar();
        Step(1);
    }
    int Held(eITEM_ID item) { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(item); }
    void SetHeld(eITEM_ID item, int n) { PlayerProfile::Instance().GetInventoryProfile().AddItem(item, n - Held(item)); }
    int MissionProgress(GameFeatures::eDailyMissionType type) {
        int n = 0;
        for (const auto& m : GameFeatures::DailyMissionSystem::Instance().GetConfig().mListMission)
            if (m.mType == type) n += m.mCurrentProcess;
        return n;
    }
    // The profile read again from the save file, as the next start of the game reads it.
    PlayerProfile& ReloadProfile() {
        mContext->Data().ReplaceProfile(std::make_unique<PlayerProfile>());
        PlayerProfile::Instance().LoadData();
        return PlayerProfile::Instance();
    }
    // A rolled group and the battle started, with steered draws.
    void StartLevel(int base) {
        roster->GenerateRandomTroop();
        gm->mNumOfEnemy = base;
        gm->StartGame();
    }

    std::filesystem::path mData;
    std::optional<GameContext> mContext;  // made before the engine, gone after it
    std::unique_ptr<engine::Engine> eng;
    InfinityGameMng* gm = nullptr;
    PlayerTroopMng* roster = nullptr;
    int mWaves = 0;
    int mPercent = 100;
};
