#pragma once
// Collision shapes and the exact tests between them. Pure geometry: no world, no ids, so the
// shape-pair rules can be checked on their own and reused by the world's queries and triggers.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>
#include <variant>

namespace engine::physics {

// One bit per layer, layers 0..31, the way troop models author their "enemy side" sets.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;
constexpr LayerMask layer_bit(int layer) { return LayerMask{1} << layer; }

// Contacts exactly on the boundary count as touching. Poses arrive through quaternions, so a
// weapon resting exactly against a body would otherwise flicker in and out with rounding; a
// tenth of a millimetre of slop keeps such contacts steady and is far below anything visible.
inline constexpr float kContactSlop = 1e-4f;

struct Sphere {
    glm::vec3 center{0.f};
    float radius = 0.5f;
};

// An oriented box: centre, half extents along its own axes, and its rotation.
struct Box {
    glm::vec3 center{0.f};
    glm::vec3 half_extents{0.5f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

// A segment a..b swept by a radius. a == b is a sphere.
struct Capsule {
    glm::vec3 a{0.f};
    glm::vec3 b{0.f};
    float radius = 0.5f;

    // The model-authoring form: centre, axis direction, total height tip to tip (caps included)
    // and radius. A height below twice the radius gives a sphere.
    static Capsule along(const glm::vec3& center, const glm::vec3& axis, float height, float radius);
};

using Shape = std::variant<Sphere, Box, Capsule>;

struct Aabb {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};
};

// Where the owner is in the world. Scale is uniform: a troop model is scaled as a whole, and a
// uniform scale keeps spheres spheres and capsules capsules.
struct Pose {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float scale = 1.f;
};

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // need not be unit length; must not be zero
};

struct ShapeHit {
    float distance = 0.f;   // along the unit direction
    glm::vec3 normal{0.f};  // outward, unit length
};

// The shape of an owner-relative description placed at a pose.
Shape transformed(const Shape& local, const Pose& pose);

Aabb bounds(const Shape& s);
inline bool overlaps(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// Exact tests; touching (within kContactSlop) counts.
bool overlaps(const Sphere& a, const Sphere& b);
bool overlaps(const Sphere& s, const Box& b);
bool overlaps(const Sphere& s, const Capsule& c);
bool overlaps(const Box& a, const Box& b);
bool overlaps(const Box& b, const Capsule& c);
bool overlaps(const Capsule& a, const Capsule& b);
bool overlaps(const Shape& a, const Shape& b);
bool overlaps(const Shape& a, const Sphere& s);

// First entry of the ray into the shape within [0, max_distance]. A ray that starts inside a
// shape does not hit it: a camera ray starting inside a volume would otherwise always stop at
// distance 0 on it and never reach the ground behind.
std::optional<ShapeHit> raycast(const Shape& s, const Ray& unitRay, float maxDistance);

// Helpers the tests and the world share.
glm::vec3 closest_point_on_segment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
bool is_finite(const Shape& s);

}  // namespace engine::physics
