#pragma once
// The particle effects the unit templates hang on their models: an effect object under a part,
// placed in the part's frame, or an entry of the effects system on the model itself.
#include "engine/core/Engine.h"
#include "engine/fx/ParticleEffect.h"

#include <glm/glm.hpp>
#include <string>

namespace TemplateFx {

engine::ParticleEffect* AddFx(engine::Engine& e, engine::Entity& parent, const std::string& name, const std::string& kind, glm::vec3 local,
                              float duration = 0.6f, bool loop = false);

// An effect on `owner` at `local` in its frame with no object of its own: what a troop carries, so
// that an army of thousands brings no effect objects with it.
engine::FxHandle AttachFx(engine::Engine& e, engine::Entity& owner, const std::string& kind, glm::vec3 local, float duration = 0.6f,
                          bool loop = false);

}  // namespace TemplateFx
