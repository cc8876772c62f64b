/*
 * Creates the static part of the Infinity scene from its layout: camera, ground with collider and
 * model, scenery, formation slots and spawn places. Build works through them in turn and returns
 * pointers to the few entities that later set-up needs. The rest is reachable by entity name, tag
 * or layer.
 */
#include "game/infinity/InfinityWorldBuilder.h"

#include <string>

#include "engine/core/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/render/ModelRenderer.h"
#include "game/battle/units/TheCommanderCtrl.h"

namespace {
engine::Entity* SpawnPlace(engine::Engine& eng, const char* name, const InfinitySceneLayout& L, const InfinitySceneLayout::Spawn& s) {
    engine::Entity* e = eng.create(name);
    e->transform().set_position(L.World(s.pos));
    e->transform().set_local_euler_angles({0.f, s.yaw, 0.f});
    return e;
}
}  // namespace

InfinityWorld InfinityWorldBuilder::Build(engine::Engine& eng, const InfinitySceneSetup& setup) {
    const InfinitySceneLayout& L = setup.layout;
    InfinityWorld w;

    engine::Entity* camObj = eng.create("Main Camera");
    camObj->set_tag("MainCamera");
    auto* cam = camObj->add_component<engine::Camera>();
    cam->field_of_view = L.camera_fov;
    camObj->transform().set_position(L.camera_position);
    camObj->transform().look_at(L.camera_look_at);
    w.camera = cam;

    engine::Entity* ground = eng.create(L.ground_name);
    ground->set_layer(GROUND_LAYER);
    const glm::vec2 mid = (L.ground_min + L.ground_max) * 0.5f;
    // The collider is one unit thick, so its centre goes half a unit below ground_y to bring its
    // upper face level with the field. A field from (-8, -14) to (8, 14) gives the centre (0,
    // -0.5, 0) when ground_y is 0, and the size 16 x 1 x 28.
    ground->transform().set_position({mid.x, L.ground_y - 0.5f, mid.y});
    auto* box = ground->add_component<engine::BoxCollider>();
    box->size = {L.ground_max.x - L.ground_min.x, 1.f, L.ground_max.y - L.ground_min.y};
    // The ground model is 8 x 14 units; stretched over the field, its top at the ground's height.
    engine::Entity* look = eng.create("GroundModel", &ground->transform());
    // Undoes the half unit by which the parent was lowered.
    look->transform().set_local_position({0.f, 0.5f, 0.f});
    // For a 16 x 28 field the scale is 2 along x and 2 along z; the height is left alone.
    look->transform().set_local_scale({box->size.x / 8.f, 1.f, box->size.z / 14.f});
    look->add_component<engine::ModelRenderer>("Models/Battlefield/Ground")->cast_shadow = false;

    engine::Entity* scenery = eng.create("Scenery");
    for (std::size_t i = 0; i < L.props.size(); ++i) {
        const auto& p = L.props[i];
        engine::Entity* prop = eng.create("Prop_" + std::to_string(i), &scenery->transform());
        prop->transform().set_position(L.World(p.pos));
        prop->transform().set_local_euler_angles({0.f, p.yaw, 0.f});
        prop->transform().set_local_scale(glm::vec3(p.scale));
        prop->add_component<engine::ModelRenderer>(p.model);
    }

    for (CharacterType side : {CELL, VIRUS}) {
        // Made before the layout is searched, so a side without formations still has its parent
        // object, just with no children.
        engine::Entity* forms = eng.create(TheCommanderCtrl::FormsObjectName(side));
        const auto it = L.forms.find(side == CELL ? "Player" : "Enemy");
        if (it == L.forms.end()) continue;
        for (std::size_t f = 0; f < it->second.size(); ++f) {
            engine::Entity* form = eng.create("Form_" + std::to_string(f), &forms->transform());
            // The names keep the layout's indices: slot 2 of formation 0 becomes Form_0/Slot_2,
            // placed by its world position.
            for (std::size_t k = 0; k < it->second[f].size(); ++k)
                eng.create("Slot_" + std::to_string(k), &form->transform())->transform().set_position(L.World(it->second[f][k]));
        }
    }

    w.playerSpawn = SpawnPlace(eng, "SpawnTroopPos", L, L.player_spawn);
    w.enemySpawn = SpawnPlace(eng, "SpawnEnemyPos", L, L.enemy_spawn);
    w.gamePlayObjs = eng.create("GamePlayObjs");
    return w;
}
