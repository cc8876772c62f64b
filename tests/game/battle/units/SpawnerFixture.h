/*
 * Gives a battle test a running engine and the helpers to put spawners and troops into it. SetUp
 * works in a fixed order: data folder, game context, engine, scene, templates, and then the
 * managers that MakeSpawner registers with. The helpers share that one engine, and its time moves
 * when a test steps it or calls Troop, which steps one frame itself.
 */
#pragma once
// A unit-test field with the battle's manager objects ("GamePlay", "BattlefieldMng"), the spawner,
// boss and projectile templates, and a data folder of its own for the portals' preference keys.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/battle/BattlefieldMng.h"
#include "game/battle/GamePlay.h"
#include "game/battle/units/BattleLayers.h"
#include "game/battle/units/BattlePhysics.h"
#include "game/battle/units/CharSpawner.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/battle/units/TowerCtrl.h"
#include "game/battle/units/templates/BossTemplates.h"
#include "game/battle/units/templates/ProjectileTemplates.h"
#include "game/battle/units/templates/TowerTemplates.h"
#include "game/data/PlayerProfile.h"
#include "game/sim/UnitTestScene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "game/app/GameContext.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class SpawnerFixture : public ::testing::Test {
public:
    std::optional<GameContext> mContext;  // made before the engine, gone after it
    void SetUp() override {
        engine::log::set_stderr_enabled(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test and process id in the name keep tests that run side by side from sharing
        // preferences.
        mData = std::filesystem::temp_directory_path() /
                ("pl_u2_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mData);
        std::filesystem::create_directories(mData);
        engine::set_data_dir(mData);
        // A second SetUp in the same test replaces the context here, after TearDown has already
        // removed the engine that ran with the old one.
        mContext.emplace();
        eng = std::make_unique<engine::Engine>(Config());
        scene = std::make_unique<UnitTestScene>(*eng);
        TowerTemplates::RegisterAll(*eng);
        BossTemplates::RegisterAll(*eng);
        ProjectileTemplates::RegisterAll(*eng);
        eng->build([&] {
            gp = eng->create("GamePlay")->add_component<GamePlay>();
            mng = eng->create("BattlefieldMng")->add_component<BattlefieldMng>();
        });
    }
    void TearDown() override {
        // The scene was made on a reference to the engine, so it goes first. The folder goes last,
        // when this engine can no longer use it.
        scene.reset();
        eng.reset();
        std::filesystem::remove_all(mData);
    }
    // SetUp calls this when it makes the engine, so a derived fixture sets the seed or other
    // options by overriding it.
    virtual engine::EngineConfig Config() const { return {}; }

    TheCommanderCtrl& Commander(CharacterType side) { return scene->Commander(side); }

    // A spawner from its template, configured the way the battlefield manager configures one.
    CharSpawner* MakeSpawner(CharacterType side, glm::vec3 pos, int troopId, int level, float interval) {
        // Any side other than CELL gets the enemy's template and is registered as an enemy below.
        // No frame runs in this method, so a test can still change the spawner or its tower before
        // the first Step.
        engine::Entity* e = eng->instantiate(side == CELL ? TowerTemplates::PLAYER_SPAWNER : TowerTemplates::ENEMY_SPAWNER, pos);
        auto* s = e->get_component<CharSpawner>();
        s->SetupAttribute(CharSpawnerAttribute(troopId, level, interval));
        s->mSpawnType = side;
        if (side == CELL)
            mng->AddPlayerSpawner(s);
        else
            mng->AddEnemySpawner(s);
        return s;
    }
    // A started troop of the given stats. A still one neither walks nor attacks: a target to shoot at.
    CharacterBehavior* Troop(int id, int hp, int atk, int def, CharacterType side, glm::vec3 pos, bool still = true, float range = 1.5f) {
        CharacterBehavior* c = scene->PlaceTroopWithStats(id, TroopAttribute(0, 0, hp, atk, def, 1.f, range, 2.f), side, pos, false);
        // The troop gets its first frame before it is held still, because that frame may begin an
        // attack or a walk, which the block below then undoes.
        Step(1);
        if (still) {
            c->SetAutoAtk(false);
            c->cancel_call(&CharacterBehavior::DoMakeDamage);  // the attack its first frame may have begun
            c->mIsCanMakeDamage = false;
            c->SetAnimState(ANIME_STATE_IDLE);
            if (c->mNavAgent) {
                c->mNavAgent->reset_path();
                c->mNavAgent->set_speed(0.f);
            }
            // The first frame may have moved the troop, so it is put back. The agent is warped
            // too, so that its position agrees with the transform.
            c->transform().set_position(pos);
            if (c->mNavAgent) c->mNavAgent->warp(pos);
        }
        return c;
    }
    void Step(int frames = 1) { scene->Step(frames); }
    void StepSeconds(float s) { scene->StepSeconds(s); }
    double Now() const { return eng->clock().time(); }

    std::filesystem::path mData;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<UnitTestScene> scene;
    // Both managers belong to entities of the engine, so these pointers are good from SetUp until
    // TearDown.
    GamePlay* gp = nullptr;
    BattlefieldMng* mng = nullptr;
};
