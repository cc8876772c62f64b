#pragma once
// A unit-test field with a helper for a troop of chosen stats.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/app/GameContext.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/data/ArmyConfig.h"
#include "game/data/PlayerProfile.h"
#include "game/sim/UnitTestScene.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

class CharFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mContext.emplace();
        eng = std::make_unique<engine::Engine>();
        scene = std::make_unique<UnitTestScene>(*eng);
    }
    void TearDown() override {
        scene.reset();
        eng.reset();
        mContext.reset();
    }
    std::optional<GameContext> mContext;
    // A troop of troop type `id` with the given stats, started (one frame run).
    CharacterBehavior* Troop(int id, TroopAttribute a, CharacterType side, glm::vec3 pos, bool start = true) {
        CharacterBehavior* c = scene->PlaceTroopWithStats(id, a, side, pos, false);
        if (start) scene->Step(1);
        return c;
    }
    static TroopAttribute Stats(int hp, int atk, int def, float atkSpd = 1.f, float range = 1.5f, float move = 2.f) {
        return TroopAttribute(0, 0, hp, atk, def, atkSpd, range, move);
    }
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<UnitTestScene> scene;
};
