#pragma once
// A minimal battlefield for unit tests: a flat field with a navigation mesh, a main camera, both
// commanders ("TheCommander", "EnemyCommander") and their formations ("PlayerForms", "EnemyForms",
// child f = formation f, its children the slots), the troop tables and templates loaded, and
// helpers that place troops set up the way a spawner sets them up.
#include "engine/core/Engine.h"
#include "game/battle/units/CharacterType.h"
#include "game/data/TroopAttribute.h"

#include <glm/glm.hpp>

class CharacterBehavior;
class TheCommanderCtrl;

struct UnitTestSceneOptions {
    float half_size = 60.f;        // the field spans [-half_size, half_size] in x and z
    int player_selected_form = 0;  // the profile's chosen formation (the player's start-up formation)
    bool build_nav_mesh = true;
};

class UnitTestScene {
public:
    explicit UnitTestScene(engine::Engine& engine, const UnitTestSceneOptions& options = {});

    engine::Engine& engine() { return mEngine; }
    TheCommanderCtrl& Commander(CharacterType side) { return side == CELL ? *mPlayer : *mEnemy; }
    engine::Entity& Forms(CharacterType side) { return side == CELL ? *mPlayerForms : *mEnemyForms; }
    engine::Entity& Form(CharacterType side, int formId);
    engine::Entity& Camera() { return *mCamera; }

    // A troop from its type's template (its mGameObjPrefab), set up as a spawner does: level stats,
    // troop id, commander, attack class, level. With `join`, the commander also adds it to its roster.
    // The side may differ from the model's own: tag, layer and the side fields follow it.
    CharacterBehavior* PlaceTroop(int troopId, int level, CharacterType side, glm::vec3 pos, bool join = true);
    // The same troop with stats of the caller's choosing instead of the table's.
    CharacterBehavior* PlaceTroopWithStats(int troopId, const TroopAttribute& stats, CharacterType side, glm::vec3 pos, bool join = true);

    // Runs frames at the engine's fixed step.
    void Step(int frames = 1);
    void StepSeconds(float seconds);

    // Slot layout of the test formations: formation f has SlotCount(f) slots.
    static int SlotCount(int formId);
    static constexpr int FORM_COUNT = 4;
    static constexpr float FORM_LINE_Z = 12.f;  // player slots at z = -12, enemy slots at z = +12

private:
    void BuildForms(engine::Entity& parent, CharacterType side);

    engine::Engine& mEngine;
    engine::Entity* mCamera = nullptr;
    TheCommanderCtrl* mPlayer = nullptr;
    TheCommanderCtrl* mEnemy = nullptr;
    engine::Entity* mPlayerForms = nullptr;
    engine::Entity* mEnemyForms = nullptr;
};
