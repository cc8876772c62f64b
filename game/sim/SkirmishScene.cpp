/*
 * Registers three window scenes that differ in troop count. Each loader builds a Skirmish into the
 * window's engine and hands it to a SkirmishDirector, whose ticks drive it while the engine runs
 * the frames.
 */
#include "game/sim/SkirmishScene.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/ModelRenderer.h"

#include <glm/gtc/quaternion.hpp>

#include <string>

namespace SkirmishScene {

void Add(engine::SceneCatalogue& scenes) {
    for (int troops : {500, 2000, 4000}) {
        // The count is captured by value, since the loader can run after this loop has ended.
        scenes.add(
            "skirmish-" + std::to_string(troops),
            [troops](engine::Engine& e) {
                SkirmishOptions o;
                o.troops = troops;
                auto* d = e.create("Skirmish")->add_component<SkirmishDirector>();
                d->skirmish = std::make_unique<Skirmish>(o, e);
                // BuildField made this camera, so the lookup has to follow the skirmish's
                // construction.
                if (engine::Entity* cam = e.find("Main Camera"))
                    if (auto* c = cam->get_component<engine::Camera>()) c->clear_color = glm::vec4(0.36f, 0.55f, 0.3f, 1.f);
                engine::Entity* sun = e.create("Sun");
                sun->transform().set_rotation(glm::quatLookAtLH(engine::render::DirectionalLight{}.direction, glm::vec3(0.f, 0.f, 1.f)));
                sun->add_component<engine::DirectionalLight>();
            },
            troops == 2000 ? "the headless skirmish in the window: two armies meet (F3: frame time, draw calls)" : "");
    }
}

}  // namespace SkirmishScene
