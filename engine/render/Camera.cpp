#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

void Camera::look_at(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - position;
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 u = std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f ? glm::vec3(0.f, 0.f, 1.f) : up;
    rotation = glm::quatLookAtLH(dir, u);
}

glm::mat4 Camera::view() const {
    // Inverse of the camera's placement; both spaces are left-handed so no axis is mirrored.
    glm::mat4 world = glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(rotation);
    return glm::inverse(world);
}

glm::mat4 Camera::projection_matrix(float aspect) const {
    if (projection == Projection::Orthographic) {
        float h = ortho_size, w = ortho_size * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, near_plane, far_plane);
    }
    return glm::perspectiveLH_NO(glm::radians(fov_y_degrees), aspect, near_plane, far_plane);
}

glm::vec3 Camera::world_to_screen(const glm::vec3& world, glm::vec2 viewport) const {
    float aspect = viewport.y > 0.f ? viewport.x / viewport.y : 1.f;
    glm::vec4 viewPos = view() * glm::vec4(world, 1.f);
    glm::vec4 clip = projection_matrix(aspect) * viewPos;
    // Orthographic clip w is 1; perspective w is the view depth, which is never 0 for a point that
    // is in front or behind, only for one exactly on the camera plane.
    float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y, viewPos.z};
}

Ray Camera::screen_point_to_ray(glm::vec2 screen, glm::vec2 viewport) const {
    float aspect = viewport.y > 0.f ? viewport.x / viewport.y : 1.f;
    glm::mat4 inv = glm::inverse(view_projection(aspect));
    glm::vec2 ndc(screen.x / viewport.x * 2.f - 1.f, 1.f - screen.y / viewport.y * 2.f);
    glm::vec4 a = inv * glm::vec4(ndc, -1.f, 1.f), b = inv * glm::vec4(ndc, 1.f, 1.f);
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    return {pa, glm::normalize(pb - pa)};
}

}  // namespace engine::render
