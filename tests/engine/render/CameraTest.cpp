/*
 * Checks that the camera maps world points to pixels and back to rays consistently. Pixels start
 * at the top left with y growing downwards, and the third component returned is the depth in world
 * units along the view direction. The first two tests pin the perspective and orthographic
 * mappings to hand-computed pixels, and the last one sends a point through the projection and back
 * for both.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

using namespace engine::render;

namespace {
// Taller than wide, with an aspect of 0.5625, so swapping width and height or dropping the aspect
// changes the results.
constexpr glm::vec2 kScreen{540.f, 960.f};

void expect_near(glm::vec3 a, glm::vec3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}
}  // namespace

TEST(CameraWorldToScreen, PerspectiveKeepsRightAndUpWithTopLeftOrigin) {
    Camera cam;
    cam.position = {0.f, 0.f, 0.f};
    cam.look_at({0.f, 0.f, 10.f});
    expect_near(cam.world_to_screen({0.f, 0.f, 10.f}, kScreen), {270.f, 480.f, 10.f}, 1e-3f, "centre");
    glm::vec3 right = cam.world_to_screen({1.f, 0.f, 10.f}, kScreen);
    glm::vec3 up = cam.world_to_screen({0.f, 1.f, 10.f}, kScreen);
    EXPECT_GT(right.x, 270.f) << "world +x must show on the right (no mirroring)";
    EXPECT_NEAR(right.y, 480.f, 1e-3f);
    EXPECT_LT(up.y, 480.f) << "screen y grows downwards from the top edge";
    // A point at the top edge of a 45 degree field of view: tan(22.5) * depth above the axis.
    glm::vec3 top = cam.world_to_screen({0.f, std::tan(glm::radians(22.5f)) * 10.f, 10.f}, kScreen);
    EXPECT_NEAR(top.y, 0.f, 0.05f);
    // A negative depth is what tells a point behind the camera from one in front, so x and y are
    // not checked here.
    EXPECT_LT(cam.world_to_screen({0.f, 0.f, -5.f}, kScreen).z, 0.f) << "behind the camera";
}

TEST(CameraWorldToScreen, OrthographicMapsSizeToEdgesWhateverTheDepth) {
    Camera cam;
    cam.projection = Projection::Orthographic;
    // This is half the visible height: 4 units above the centre is the top edge, and 4 * 0.5625 =
    // 2.25 units sideways is the right edge.
    cam.ortho_size = 4.f;
    cam.position = {2.f, 20.f, 3.f};
    cam.look_at({2.f, 0.f, 3.f});  // straight down; the default up would be parallel
    const float aspect = kScreen.x / kScreen.y;
    // The depths are 20 and 15. Under perspective the edge point would shift between them; here
    // its pixel must stay put.
    for (float depthY : {0.f, 5.f}) {
        glm::vec3 c = cam.world_to_screen({2.f, depthY, 3.f}, kScreen);
        EXPECT_NEAR(c.x, 270.f, 1e-3f);
        EXPECT_NEAR(c.y, 480.f, 1e-3f);
        EXPECT_NEAR(c.z, 20.f - depthY, 1e-3f);
        EXPECT_NEAR(cam.world_to_screen({2.f + 4.f * aspect, depthY, 3.f}, kScreen).x, 540.f, 1e-2f);
    }
    // Looking down with +z as the screen's up: the enemy side (+z) is at the top of the screen.
    EXPECT_NEAR(cam.world_to_screen({2.f, 0.f, 7.f}, kScreen).y, 0.f, 1e-2f);
}

TEST(CameraRay, ThroughAScreenPointHitsTheProjectedPoint) {
    for (Projection p : {Projection::Perspective, Projection::Orthographic}) {
        Camera cam;
        cam.projection = p;
        cam.position = {1.f, 12.f, -9.f};
        cam.look_at({0.f, 0.f, 2.f});
        // Off centre on every axis, so a flipped or swapped axis cannot cancel out.
        glm::vec3 world{-2.5f, 0.5f, 4.f};
        glm::vec3 s = cam.world_to_screen(world, kScreen);
        Ray r = cam.screen_point_to_ray({s.x, s.y}, kScreen);
        glm::vec3 toPoint = world - r.origin;
        float along = glm::dot(toPoint, r.direction);
        EXPECT_GT(along, 0.f);
        // Removing the part along the ray leaves the point's distance from it. This needs a
        // direction of unit length; otherwise the remainder would not vanish even for a point on
        // the ray.
        EXPECT_LT(glm::length(toPoint - r.direction * along), 1e-3f) << (p == Projection::Perspective ? "perspective" : "orthographic");
    }
}
