/*
 * Builds a small flat field with a camera, formation lines and a commander for each side, where
 * single troops are placed and the engine is stepped by hand. The constructor fills the shared
 * tables if need be and creates the fixtures. PlaceTroop looks up a level's stats and passes them
 * to PlaceTroopWithStats, which creates the troop and enlists it with its side's commander. Step
 * and StepSeconds then run the frames.
 */
#include "game/sim/UnitTestScene.h"

#include "engine/core/Camera.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/battle/units/templates/TroopTemplates.h"
#include "game/data/ArmyConfig.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"

#include <cmath>
#include <stdexcept>
#include <string>

UnitTestScene::UnitTestScene(engine::Engine& engine, const UnitTestSceneOptions& options) : mEngine(engine) {
    auto& cfg = ArmyConfig::Instance();
    // The tables are shared by the whole process, so they are loaded only when empty and whatever
    // an earlier user loaded stays in use.
    if (cfg.GetTroops().empty()) cfg.InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
    if (cfg.GetForms().empty()) cfg.InitFormData(GlobalDefine::FORM_CONFIG_FILE);
    // Written to the shared profile before the commanders exist; nothing here puts the old choice
    // back afterwards.
    PlayerProfile::Instance().GetArmyProfile().SetSelectedForm(options.player_selected_form);
    TroopTemplates::RegisterAll(engine);

    if (options.build_nav_mesh) {
        engine::nav::NavMeshInput in;
        const float h = options.half_size;
        in.ground = engine::nav::Ground::rectangle({-h, 0.f, -h}, {h, 0.f, h});
        const std::string err = engine.service<engine::NavWorld>().build(in);
        if (!err.empty()) throw std::runtime_error("unit test field: navigation mesh: " + err);
    }

    engine.build([&] {
        mCamera = engine.create("Main Camera");
        mCamera->set_tag("MainCamera");
        mCamera->add_component<engine::Camera>();
        mCamera->transform().set_position({0.f, 18.f, -26.f});
        mCamera->transform().look_at({0.f, 0.f, 0.f});

        mPlayerForms = engine.create("PlayerForms");
        mEnemyForms = engine.create("EnemyForms");
        BuildForms(*mPlayerForms, CELL);
        BuildForms(*mEnemyForms, VIRUS);

        engine::Entity* p = engine.create("TheCommander");
        mPlayer = p->add_component<TheCommanderCtrl>();
        mPlayer->mType = CELL;
        engine::Entity* e = engine.create("EnemyCommander");
        mEnemy = e->add_component<TheCommanderCtrl>();
        mEnemy->mType = VIRUS;
    });
}

int UnitTestScene::SlotCount(int formId) { return 5 + formId; }

void UnitTestScene::BuildForms(engine::Entity& parent, CharacterType side) {
    // Straight lines across the field, facing the other side; formation f has 5 + f slots two
    // units apart, centred on x = 0.
    const float z = side == CELL ? -FORM_LINE_Z : FORM_LINE_Z;
    for (int f = 0; f < FORM_COUNT; ++f) {
        engine::Entity* form = mEngine.create("Form" + std::to_string(f), &parent.transform());
        const int c = SlotCount(f);
        for (int s = 0; s < c; ++s) {
            engine::Entity* slot = mEngine.create("Slot" + std::to_string(s), &form->transform());
            // Six slots, for instance, run from (0 - 2.5) * 2 = -5 to 5.
            slot->transform().set_position({(static_cast<float>(s) - static_cast<float>(c - 1) * 0.5f) * 2.f, 0.f, z});
        }
    }
}

// BuildForms creates the forms in order, so the child index is the formation's number, from 0 to
// FORM_COUNT - 1.
engine::Entity& UnitTestScene::Form(CharacterType side, int formId) { return Forms(side).transform().child(formId)->entity(); }

CharacterBehavior* UnitTestScene::PlaceTroop(int troopId, int level, CharacterType side, glm::vec3 pos, bool join) {
    const TroopConfig* tc = ArmyConfig::Instance().GetTroopConfigById(troopId);
    if (!tc) throw std::runtime_error("unit test field: no troop " + std::to_string(troopId));
    const TroopAttribute* a = tc->GetConfigBylevel(level);
    if (!a) throw std::runtime_error("unit test field: troop " + std::to_string(troopId) + " has no level " + std::to_string(level));
    CharacterBehavior* c = PlaceTroopWithStats(troopId, *a, side, pos, join);
    // Has to come after the call above, which ends by setting level 1.
    c->SetupLevel(level);
    return c;
}

CharacterBehavior* UnitTestScene::PlaceTroopWithStats(int troopId, const TroopAttribute& stats, CharacterType side, glm::vec3 pos,
                                                      bool join) {
    // The table supplies only the prefab here; the stats are the caller's and needn't match any
    // level in it.
    const TroopConfig* tc = ArmyConfig::Instance().GetTroopConfigById(troopId);
    if (!tc) throw std::runtime_error("unit test field: no troop " + std::to_string(troopId));
    engine::Entity* e = mEngine.instantiate(tc->GetGamePrefabPath(), pos);
    TroopTemplates::SetSide(*e, side);
    auto* c = e->get_component<CharacterBehavior>();
    c->SetUpAttribute(stats);
    c->mTroopId = troopId;
    c->mIsNeedUpdateUI = true;
    Commander(side).Enlist(*c);
    c->mAtkType = TroopAtkTypeFromRange(stats.mAtkRange);
    c->SetupLevel(1);
    // Without join the troop is enlisted with its commander but not added to the commander's
    // troops.
    if (join) Commander(side).AddTroop(e);
    return c;
}

void UnitTestScene::Step(int frames) {
    for (int i = 0; i < frames; ++i) mEngine.step();
}

void UnitTestScene::StepSeconds(float seconds) {
    const double step = mEngine.clock().fixed_step();
    // Rounded to the nearest frame, because the quotient can fall just short of a whole number:
    // 0.5 s at 1/60 s a step means 30 frames, where cutting off could leave 29.
    Step(static_cast<int>(std::lround(seconds / step)));
}
