/*
 * Builds the scenery behind the map from a parsed layout and returns handles to the parts others
 * use. Ground, props and chest hang under "3DWorld", while the camera and the sun are created
 * outside it, so hiding that object leaves both active. A tap on the chest goes through its
 * collider and tap target to IdleChestCtrl.
 */
#include "game/menus/MainGameWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WorldTapTarget.h"
#include "engine/render/ModelRenderer.h"
#include "game/features/IdleChestCtrl.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PreviewStage.h"

namespace {
engine::Entity* Model(engine::Engine& e, const std::string& name, engine::Transform* parent, const MainGameSceneLayout::Prop& p) {
    engine::Entity* o = e.create(name, parent);
    o->transform().set_position(p.pos);
    // The layout gives the turn in degrees about the vertical axis; glm wants radians, so 90
    // becomes about 1.571.
    o->transform().set_rotation(glm::angleAxis(glm::radians(p.rot_y), glm::vec3(0.f, 1.f, 0.f)));
    o->transform().set_local_scale(glm::vec3(p.scale));
    o->add_component<engine::ModelRenderer>(p.model);
    return o;
}
}  // namespace

MainGameWorld MainGameWorld::Build(engine::Engine& eng, const MainGameSceneLayout& L) {
    MainGameWorld w;
    // --- the 3D world behind the map
    engine::Entity* camObj = eng.create("Main Camera");
    camObj->set_tag("MainCamera");
    auto* cam = camObj->add_component<engine::Camera>();
    cam->field_of_view = L.camera_fov;
    cam->clear_color = {0.46f, 0.7f, 0.9f, 1.f};
    cam->culling_mask &= ~PreviewStage::LAYER_BIT;  // the menus' viewer stages are not scenery
    camObj->transform().set_position(L.camera_position);
    camObj->transform().look_at(L.camera_look_at);
    engine::Entity* sun = eng.create("Sun");
    sun->transform().set_euler_angles(L.light_euler);
    sun->add_component<engine::DirectionalLight>();

    engine::Entity* world = eng.create("3DWorld");
    Model(eng, "Ground", &world->transform(), L.ground)->get_component<engine::ModelRenderer>()->cast_shadow = false;
    for (std::size_t i = 0; i < L.props.size(); ++i) Model(eng, "Prop_" + std::to_string(i), &world->transform(), L.props[i]);
    // The name and the place directly under "3DWorld" matter: MainMenu::BackToMainMenu finds the
    // chest there by this name to close it.
    engine::Entity* chest = Model(eng, std::string(MainMenu::IDLE_CHEST_NAME), &world->transform(), L.chest);
    chest->add_component<engine::anim::Animator>(L.chest_animator);
    w.idleChest = chest->add_component<IdleChestCtrl>();
    // A little larger than the chest itself: a thumb on a phone is not a pointer.
    auto* box = chest->add_component<engine::BoxCollider>();
    box->size = {1.5f, 1.3f, 1.3f};
    // With a height of 1.3 and its centre at 0.6, the box spans y from -0.05 to 1.25 about the
    // chest's origin.
    box->center = {0.f, 0.6f, 0.f};
    // The handler holds a Ref and tests it before use, instead of keeping a bare pointer to the
    // controller.
    chest->add_component<engine::WorldTapTarget>()->on_tap.add([ctrl = engine::Ref<IdleChestCtrl>(w.idleChest)] {
        if (ctrl) ctrl->OnOpen();
    });

    w.world = world;
    w.camera = cam;
    return w;
}
