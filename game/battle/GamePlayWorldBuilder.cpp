/*
 * Turns the scene's layout data into entities, each parent created before its children because a
 * child is created with its parent's transform. The returned GamePlayWorld points only at the
 * camera, the obstacle root and the two effect objects. The ground, lanes, spawner places and
 * formations are not in it, so their names, built from layout keys and indices, are what
 * identifies them.
 */
#include "game/battle/GamePlayWorldBuilder.h"

#include "engine/core/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/render/ModelRenderer.h"
#include "game/battle/CamMoveCtrl.h"
#include "game/battle/VFXRangeTest.h"
#include "game/battle/units/TheCommanderCtrl.h"

#include <string>

GamePlayWorld GamePlayWorldBuilder::Build(engine::Engine& eng, const GamePlaySceneSetup& setup) {
    const GamePlaySceneLayout& L = setup.layout;
    GamePlayWorld w;

    engine::Entity* camObj = eng.create("Main Camera");
    camObj->set_tag("MainCamera");
    auto* cam = camObj->add_component<engine::Camera>();
    cam->field_of_view = L.camera_fov;
    camObj->transform().set_position(L.camera_position);
    // Aims from the position just set, so it comes after it.
    camObj->transform().look_at(L.camera_look_at);
    auto* pan = camObj->add_component<CamMoveCtrl>();
    pan->mMoveSpeed = L.pan_speed;
    pan->mSpeedPerCanvasUnit = true;
    pan->mMinX = L.pan_min;
    pan->mMaxX = L.pan_max;
    pan->cam = cam;
    w.camera = cam;

    engine::Entity* ground = eng.create(L.ground_name);
    ground->set_layer(GROUND_LAYER);
    // These are field coordinates: the vector's y is world z.
    const glm::vec2 mid = (L.ground_min + L.ground_max) * 0.5f;
    // The collider is 1 unit thick and centred here, so half a unit down puts its top exactly at
    // ground_y.
    ground->transform().set_position({mid.x, L.ground_y - 0.5f, mid.y});
    auto* box = ground->add_component<engine::BoxCollider>();
    box->size = {L.ground_max.x - L.ground_min.x, 1.f, L.ground_max.y - L.ground_min.y};
    // The ground model is 8 x 14 units; stretched over the field, its top at the ground's height.
    engine::Entity* look = eng.create("GroundModel", &ground->transform());
    look->transform().set_local_position({0.f, 0.5f, 0.f});
    // A field 16 wide and 28 deep gives a scale of 2 on both x and z; the height is left alone.
    look->transform().set_local_scale({box->size.x / 8.f, 1.f, box->size.z / 14.f});
    look->add_component<engine::ModelRenderer>("Models/Battlefield/Ground")->cast_shadow = false;

    engine::Entity* lanes = eng.create("Lanes");
    for (const auto& lane : L.lanes) {
        engine::Entity* l = eng.create(lane.name, &lanes->transform());
        l->transform().set_position(L.World({lane.x, (lane.from_z + lane.to_z) * 0.5f}));
    }
    w.obstacles = eng.create("Obstacles");
    for (std::size_t s = 0; s < L.obstacle_sets.size(); ++s) {
        engine::Entity* set = eng.create("ObstacleSet_" + std::to_string(s), &w.obstacles->transform());
        for (std::size_t i = 0; i < L.obstacle_sets[s].size(); ++i) {
            const auto& b = L.obstacle_sets[s][i];
            engine::Entity* o = eng.create("Obstacle_" + std::to_string(i), &set->transform());
            // Raised by half its height: with half.y 1.5 the centre sits 1.5 up and the y scale
            // below is 3.
            o->transform().set_position(L.World(b.pos) + glm::vec3(0.f, b.half.y, 0.f));
            o->transform().set_local_scale(b.half * 2.f);
            o->add_component<engine::ModelRenderer>("Models/Battlefield/Rocks")->cast_shadow = false;
        }
        // The set is hidden as a whole, so activating this one object is enough to show its rocks.
        set->set_active(false);
    }

    engine::Entity* places = eng.create("SpawnerPosSetup");
    for (const auto& [side, byCount] : L.spawner_layouts) {
        engine::Entity* s = eng.create(side, &places->transform());
        for (const auto& [n, spots] : byCount) {
            // Here n is the layout's key, the spawner count, not a running index as in the other
            // names.
            engine::Entity* spw = eng.create("Spw_" + std::to_string(n), &s->transform());
            for (std::size_t i = 0; i < spots.size(); ++i)
                eng.create("Pos_" + std::to_string(i), &spw->transform())->transform().set_position(L.World(spots[i]));
        }
    }
    // The leading space is part of the name; a lookup by name has to include it.
    eng.create(" GameLevel");

    for (CharacterType side : {CELL, VIRUS}) {
        engine::Entity* forms = eng.create(TheCommanderCtrl::FormsObjectName(side));
        const auto it = L.forms.find(side == CELL ? "Player" : "Enemy");
        // A side without formations still gets its root object, left empty.
        if (it == L.forms.end()) continue;
        for (std::size_t f = 0; f < it->second.size(); ++f) {
            engine::Entity* form = eng.create("Form_" + std::to_string(f), &forms->transform());
            for (std::size_t k = 0; k < it->second[f].size(); ++k)
                eng.create("Slot_" + std::to_string(k), &form->transform())->transform().set_position(L.World(it->second[f][k]));
        }
    }

    w.lightningVfx = eng.create("MageLightningVFX");
    w.lightningVfx->add_component<VFXRangeTest>()->range = L.lightning_range;
    w.frostVfx = eng.create("MageFrozenVFX");
    w.frostVfx->add_component<VFXRangeTest>()->range = L.frozen_range;
    return w;
}
