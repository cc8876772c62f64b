/*
 * Sets up a root, a camera that renders into a named texture, and an optional floor, all placed
 * relative to the stage's origin. Model puts further objects on the one layer that this camera
 * draws.
 */
#include "game/menus/PreviewStage.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Camera.h"
#include "engine/render/ModelRenderer.h"

PreviewStage PreviewStage::Build(engine::Engine& e, const std::string& name, const Setup& setup) {
    PreviewStage s;
    s.root = e.create(name);
    s.root->transform().set_position(setup.origin);
    engine::Entity* camObj = e.create(name + "Camera", &s.root->transform());
    camObj->transform().set_local_position(setup.eye);
    // look_at gets a world point, hence the added origin, while the eye above is local to the root
    // that already stands there.
    camObj->transform().look_at(setup.origin + setup.look);
    auto* cam = camObj->add_component<engine::Camera>();
    cam->field_of_view = setup.fov;
    cam->clear_color = setup.clear;
    // Only layer 20 is drawn, so an object added without Model's set_layer call would not appear
    // in the texture.
    cam->culling_mask = LAYER_BIT;
    cam->target_texture = setup.texture;
    cam->target_size = setup.size;
    cam->near_clip = 0.3f;
    cam->far_clip = 80.f;
    s.camera = cam;
    if (!setup.floor.empty()) Model(e, "Floor", &s.root->transform(), setup.floor, glm::vec3(0.f), 0.f, setup.floorScale);
    return s;
}

engine::Entity* PreviewStage::Model(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& model,
                                    glm::vec3 pos, float yawDegrees, float scale) {
    engine::Entity* o = e.create(name, parent);
    o->set_layer(LAYER);
    o->transform().set_local_position(pos);
    // Yaw turns the model about the vertical axis, in degrees converted to radians.
    o->transform().set_local_rotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.f, 1.f, 0.f)));
    o->transform().set_local_scale(glm::vec3(scale));
    auto* r = o->add_component<engine::ModelRenderer>(model);
    r->cast_shadow = true;
    return o;
}
