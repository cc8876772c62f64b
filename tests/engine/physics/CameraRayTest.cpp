#include "engine/physics/CameraRay.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine::physics;

namespace {

struct Camera {
    glm::vec3 eye{50, 40, -20};
    glm::vec3 target{50, 0, 60};
    glm::vec2 screen{1080, 1920};
    glm::mat4 view_projection() const {
        return glm::perspective(glm::radians(60.f), screen.x / screen.y, 0.3f, 500.f) * glm::lookAt(eye, target, glm::vec3{0, 1, 0});
    }
};

}  // namespace

TEST(CameraRay, ThroughTheScreenCentreAlongTheViewAndUpTowardTheTopEdge) {
    const Camera cam;
    const Ray centre = screen_point_to_ray(cam.view_projection(), cam.screen * 0.5f, cam.screen);
    const glm::vec3 view = glm::normalize(cam.target - cam.eye);
    EXPECT_NEAR(glm::length(centre.direction), 1.f, 1e-5f);
    EXPECT_NEAR(glm::dot(centre.direction, view), 1.f, 1e-5f);
    // The origin is on the near plane, in front of the eye.
    EXPECT_NEAR(glm::dot(centre.origin - cam.eye, view), 0.3f, 1e-3f);

    // y grows upward from the bottom-left corner: the top edge looks higher than the centre.
    const Ray top = screen_point_to_ray(cam.view_projection(), {540, 1920}, cam.screen);
    const Ray left = screen_point_to_ray(cam.view_projection(), {0, 960}, cam.screen);
    EXPECT_GT(top.direction.y, centre.direction.y);
    // Looking toward +z with y up, screen-left is world +x in this right-handed camera.
    EXPECT_GT(left.direction.x, centre.direction.x);

    EXPECT_THROW(screen_point_to_ray(cam.view_projection(), {0, 0}, {0, 1920}), std::invalid_argument);
}

TEST(CameraRay, TheFingerPicksTheGroundPointItCovers) {
    const Camera cam;
    PhysicsWorld w;
    const ColliderId ground = w.add_box({50, -0.5f, 130}, {50, 0.5f, 130}, {1, 0, 0, 0}, 8);
    const Ray ray = screen_point_to_ray(cam.view_projection(), cam.screen * 0.5f, cam.screen);
    const auto hit = w.raycast(ray, 200, layer_bit(8));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ground);
    EXPECT_NEAR(hit->point.x, cam.target.x, 1e-2f);
    EXPECT_NEAR(hit->point.z, cam.target.z, 1e-2f);
}
