#pragma once
// The particle effects the unit templates hang on their models: an effect object under a part,
// placed in the part's frame.
#include "engine/core/Engine.h"
#include "engine/fx/ParticleEffect.h"

#include <glm/glm.hpp>
#include <string>

namespace TemplateFx {

engine::ParticleEffect* AddFx(engine::Engine& e, engine::Entity& parent, const std::string& name, const std::string& kind, glm::vec3 local,
                              float duration = 0.6f, bool loop = false);

}  // namespace TemplateFx
