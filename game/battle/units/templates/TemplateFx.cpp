/*
 * Two ways to hang a particle effect on a model: AddFx makes a child object, while AttachFx only
 * asks the effects system for a handle.
 */
#include "game/battle/units/templates/TemplateFx.h"

namespace TemplateFx {

engine::ParticleEffect* AddFx(engine::Engine& e, engine::Entity& parent, const std::string& name, const std::string& kind, glm::vec3 local,
                              float duration, bool loop) {
    engine::Entity* o = e.create(name, &parent.transform());
    // The offset is scaled with the parent: under a root scaled 0.3, a height of 7 becomes 2.1.
    o->transform().set_local_position(local);
    auto* fx = o->add_component<engine::ParticleEffect>();
    fx->kind = kind;
    fx->duration = duration;
    fx->loop = loop;
    return fx;
}

engine::FxHandle AttachFx(engine::Engine& e, engine::Entity& owner, const std::string& kind, glm::vec3 local, float duration, bool loop) {
    return e.service<engine::FxSystem>().attach(owner, local, kind, duration, loop);
}

}  // namespace TemplateFx
