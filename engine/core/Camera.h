#pragma once
// A camera on a scene object: projection settings, world-to-screen and screen-to-ray. The view looks
// along the object's forward (+z) with y up; screen pixels have their origin at the top left.
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace engine {

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
};

class Camera : public Behaviour {
public:
    bool orthographic = false;
    float field_of_view = 60.f;     // vertical, degrees
    float orthographic_size = 5.f;  // half the view height, world units
    float near_clip = 0.3f;
    float far_clip = 1000.f;
    int depth = 0;  // higher draws later (on top)
    glm::vec4 clear_color{0.35f, 0.55f, 0.75f, 1.f};
    // Layers (entity layer numbers as bits) whose models this camera draws.
    std::uint32_t culling_mask = 0xffffffffu;
    // Non-empty: the camera draws into a texture of that name and size instead of the screen (a
    // menu's 3D viewer), which a UI image shows through its render_texture. Such a camera is never
    // the main one.
    std::string target_texture;
    glm::ivec2 target_size{512, 512};  // pixels

    bool draws_offscreen() const { return !target_texture.empty(); }

    // The camera the game means by "main": the first active one tagged "MainCamera", else the
    // first active camera; cameras that draw into a texture are never it.
    static Camera* main();

    glm::mat4 view_matrix() const;
    glm::mat4 projection_matrix(float aspect) const;
    float aspect() const;

    // Screen pixels (origin top-left) and the point's depth in front of the camera (negative when
    // behind it).
    glm::vec3 world_to_screen(const glm::vec3& world) const;
    // The view, projection and screen size of this moment, for many points in a row: its
    // world_to_screen answers what the camera's does, bit for bit, without building the two
    // matrices again for every point (a HUD placing its labels asks dozens of times a frame).
    struct Projection {
        glm::mat4 view{1.f};
        glm::mat4 projection{1.f};
        glm::ivec2 screen{0, 0};
        glm::vec3 world_to_screen(const glm::vec3& world) const;
    };
    Projection projection() const;
    Ray screen_point_to_ray(const glm::vec2& screen) const;
    glm::vec3 screen_to_world(const glm::vec2& screen, float distance) const;
};

}  // namespace engine
