#pragma once
// Cameras follow the world's convention (y up, +z forward, left-handed): a camera looks along its
// own +z. Screen points are in pixels from the top-left corner of the viewport, as the scene's
// camera component and the touch input give them; z is the depth in front of the camera.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::render {

enum class Projection { Perspective, Orthographic };

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};
};

struct Camera {
    Projection projection = Projection::Perspective;
    glm::vec3 position{0.f, 10.f, -10.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float fov_y_degrees = 45.f;
    float ortho_size = 5.f;  // half the visible height in world units
    float near_plane = 0.1f;
    float far_plane = 200.f;

    // Turns the camera to look at a world point.
    void look_at(const glm::vec3& target, const glm::vec3& up = {0.f, 1.f, 0.f});
    glm::vec3 forward() const { return rotation * glm::vec3(0.f, 0.f, 1.f); }

    glm::mat4 view() const;
    // Clip space in OpenGL's -1..1 depth range.
    glm::mat4 projection_matrix(float aspect) const;
    glm::mat4 view_projection(float aspect) const { return projection_matrix(aspect) * view(); }

    // Pixels from the top-left of a viewport of the given size; z < 0 means behind the camera.
    glm::vec3 world_to_screen(const glm::vec3& world, glm::vec2 viewport) const;
    // The ray from the camera through a screen point (top-left pixels).
    Ray screen_point_to_ray(glm::vec2 screen, glm::vec2 viewport) const;
};

}  // namespace engine::render
