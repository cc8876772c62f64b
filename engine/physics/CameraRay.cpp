/*
 * Unprojects a screen pixel through the inverse view-projection matrix into a world-space ray that
 * starts on the near plane.
 */
#include "engine/physics/CameraRay.h"

#include <stdexcept>

namespace engine::physics {

Ray screen_point_to_ray(const glm::mat4& viewProjection, const glm::vec2& screenPoint, const glm::vec2& screenSize) {
    // Written as negated comparisons so that a NaN size is refused too.
    if (!(screenSize.x > 0.f) || !(screenSize.y > 0.f))
        throw std::invalid_argument("physics: screen size must be positive to cast a ray through it");
    const glm::mat4 inv = glm::inverse(viewProjection);
    // Pixel 480 of a 1920 wide screen gives 0.25 * 2 - 1 = -0.5.
    const glm::vec2 ndc = screenPoint / screenSize * 2.f - 1.f;
    glm::vec4 nearP = inv * glm::vec4(ndc, -1.f, 1.f);
    glm::vec4 farP = inv * glm::vec4(ndc, 1.f, 1.f);
    nearP /= nearP.w;
    farP /= farP.w;
    const glm::vec3 origin{nearP};
    return Ray{origin, glm::normalize(glm::vec3{farP} - origin)};
}

}  // namespace engine::physics
