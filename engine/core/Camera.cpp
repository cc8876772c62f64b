/*
 * Converts between world points and screen pixels with matrices rebuilt on each call from the
 * transform, the lens fields and the engine's screen size. Outward, a point goes through view,
 * projection, the divide by w and pixel scaling; back, the inverse of the same product yields a
 * ray that screen_to_world walks along. Both directions flip y and must change together. A
 * Projection is a snapshot and goes stale once the camera moves.
 */
#include "engine/core/Camera.h"

#include "engine/core/Engine.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Camera* Camera::main() {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    Camera* fallback = nullptr;
    for (Camera* c : e->find_objects_of_type<Camera>()) {
        if (c->draws_offscreen()) continue;
        if (c->entity().compare_tag("MainCamera")) return c;
        // Keep looking, since a tagged camera may come later in creation order.
        if (!fallback) fallback = c;
    }
    return fallback;
}

float Camera::aspect() const {
    glm::ivec2 s = engine().screen_size();
    return s.y > 0 ? static_cast<float>(s.x) / static_cast<float>(s.y) : 1.f;
}

glm::mat4 Camera::view_matrix() const {
    // Left-handed look along +z, as the scene's axes are laid out.
    const Transform& t = transform();
    glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projection_matrix(float a) const {
    if (orthographic) {
        float h = orthographic_size;
        // Size 5 at aspect 0.5625 spans 2.8125 units either side of centre.
        return glm::orthoLH_NO(-h * a, h * a, -h, h, near_clip, far_clip);
    }
    return glm::perspectiveLH_NO(glm::radians(field_of_view), a, near_clip, far_clip);
}

Camera::Projection Camera::projection() const { return {view_matrix(), projection_matrix(aspect()), engine().screen_size()}; }

glm::vec3 Camera::Projection::world_to_screen(const glm::vec3& world) const {
    const glm::vec4 v = view * glm::vec4(world, 1.f);
    const glm::vec4 clip = projection * v;
    // Keeps the divide finite at the eye plane; points behind keep a negative w and come out
    // mirrored, so callers must check the returned z.
    float w = std::abs(clip.w) < 1e-8f ? 1e-8f : clip.w;
    glm::vec3 ndc = glm::vec3(clip) / w;
    float x = (ndc.x * 0.5f + 0.5f) * static_cast<float>(screen.x);
    float y = (1.f - (ndc.y * 0.5f + 0.5f)) * static_cast<float>(screen.y);
    return {x, y, v.z};
}

glm::vec3 Camera::world_to_screen(const glm::vec3& world) const { return projection().world_to_screen(world); }

Ray Camera::screen_point_to_ray(const glm::vec2& screen) const {
    glm::ivec2 s = engine().screen_size();
    float nx = s.x > 0 ? screen.x / static_cast<float>(s.x) * 2.f - 1.f : 0.f;
    float ny = s.y > 0 ? 1.f - screen.y / static_cast<float>(s.y) * 2.f : 0.f;
    glm::mat4 inv = glm::inverse(projection_matrix(aspect()) * view_matrix());
    // Depth runs from -1 to 1 in both projections, so the ray starts on the near plane, not at the
    // eye.
    glm::vec4 n = inv * glm::vec4(nx, ny, -1.f, 1.f);
    glm::vec4 f = inv * glm::vec4(nx, ny, 1.f, 1.f);
    glm::vec3 pn = glm::vec3(n) / n.w;
    glm::vec3 pf = glm::vec3(f) / f.w;
    return {pn, glm::normalize(pf - pn)};
}

glm::vec3 Camera::screen_to_world(const glm::vec2& screen, float distance) const {
    Ray r = screen_point_to_ray(screen);
    // `distance` is measured along the camera's forward, as view depth.
    float along = glm::dot(r.direction, transform().forward());
    float nearOffset = glm::dot(r.origin - transform().position(), transform().forward());
    // Depth 10 with the near plane at 0.3 and along 0.5 means walking 9.7 / 0.5 = 19.4 units.
    return r.origin + r.direction * ((distance - nearOffset) / (along == 0.f ? 1.f : along));
}

}  // namespace engine
