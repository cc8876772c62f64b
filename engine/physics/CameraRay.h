#pragma once
// The ray under a finger: from the camera's near plane through a screen point, for aiming skills
// at the ground. The camera itself lives with the renderer; this only needs its matrices.
#include "engine/physics/Shapes.h"

#include <glm/glm.hpp>

namespace engine::physics {

// `screenPoint` in pixels with the origin at the bottom-left corner and y up (the touch
// convention of the game's aiming code); `viewProjection` maps to OpenGL clip space (depth -1..1).
// The direction is unit length.
Ray screen_point_to_ray(const glm::mat4& viewProjection, const glm::vec2& screenPoint, const glm::vec2& screenSize);

}  // namespace engine::physics
