/*
 * Places owner-relative shapes in the world and answers exact overlap and ray questions about
 * them. A local shape goes through transformed() first, and the result feeds bounds(), overlaps()
 * and raycast(), which work on world-space values and keep no state. The functions taking a Shape
 * unpack the variant and hand over to one routine per shape or pair. Overlap tests reduce to a
 * distance compared with a reach, except box against box, which looks for a separating axis.
 * Rotations must be unit quaternions, because their conjugate is used as the inverse.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {

namespace {

// Guards divisions against degenerate input. Compared with a squared length, it treats segments
// shorter than about 1e-6 units as points.
constexpr float kTiny = 1e-12f;

float sq(float v) { return v * v; }

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::quat& q) { return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z); }

bool within(float dist2, float reach) { return dist2 <= sq(reach + kContactSlop); }

// Squared distance between two segments (closest points clamped to both).
float segment_segment_dist2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.f, t = 0.f;
    if (a <= kTiny && e <= kTiny) return glm::dot(r, r);
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments make denom vanish and have many equally near pairs, so s = 0 is
            // taken as the start and t follows from it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            // Clamping t moves the nearest point on the first segment, so s is solved again for
            // that end. Segments (0,0,0)-(1,0,0) and (2,1,0)-(2,3,0) give s = 1 and t = -0.5; t
            // becomes 0, s stays 1, and the squared distance is 2.
            if (t < 0.f) {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    const glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

// Squared distance from a box-local segment to the box [-h, h]. The squared distance to a convex
// set is convex and smooth along the segment, so its slope (p - clamp(p)) . d only grows with t
// and the minimum is where that slope changes sign: a bisection finds it to float precision.
float segment_box_dist2(const glm::vec3& a, const glm::vec3& b, const glm::vec3& h) {
    const glm::vec3 d = b - a;
    auto gap = [&](float t) {
        const glm::vec3 p = a + d * t;
        return p - glm::clamp(p, -h, h);
    };
    auto slope = [&](float t) { return glm::dot(gap(t), d); };
    float t = 0.f;
    // A slope already rising at the start, or still falling at the end, puts the minimum at that
    // end. A zero-length segment has slope 0 and stops here with t = 0.
    if (slope(0.f) >= 0.f) {
        t = 0.f;
    } else if (slope(1.f) <= 0.f) {
        t = 1.f;
    } else {
        // Slope is negative at lo and not negative at hi throughout. Where the segment crosses the
        // box the slope is 0, so the search closes in on the entry point: from x = -3 to 3 against
        // h = 1 it settles at t = 1/3, where the gap is about 0.
        float lo = 0.f, hi = 1.f;
        for (int i = 0; i < 40; ++i) {
            const float mid = 0.5f * (lo + hi);
            (slope(mid) < 0.f ? lo : hi) = mid;
        }
        t = 0.5f * (lo + hi);
    }
    const glm::vec3 g = gap(t);
    return glm::dot(g, g);
}

std::optional<ShapeHit> ray_sphere(const glm::vec3& c, float r, const Ray& ray, float maxDist) {
    const glm::vec3 m = ray.origin - c;
    const float b = glm::dot(m, ray.direction);
    const float cc = glm::dot(m, m) - r * r;
    if (cc < 0.f) return std::nullopt;  // starts inside
    if (b > 0.f) return std::nullopt;   // outside and pointing away
    const float disc = b * b - cc;
    if (disc < 0.f) return std::nullopt;
    // The smaller root is the entry. For a sphere of radius 1 five units ahead, b = -5 and cc = 24
    // give disc = 1 and t = 4. The max removes a slightly negative root when the origin lies on
    // the surface.
    const float t = std::max(0.f, -b - std::sqrt(disc));
    if (t > maxDist) return std::nullopt;
    const glm::vec3 n = (ray.origin + ray.direction * t - c);
    const float len = glm::length(n);
    // A zero-radius sphere hit dead centre has no outward direction, so the normal faces back
    // along the ray.
    return ShapeHit{t, len > 0.f ? n / len : -ray.direction};
}

std::optional<ShapeHit> ray_box(const Box& box, const Ray& ray, float maxDist) {
    // In the box's own frame the faces are axis-aligned. Rotation keeps lengths, so t found there
    // is also the world distance.
    const glm::quat inv = glm::conjugate(box.rotation);
    const glm::vec3 o = inv * (ray.origin - box.center);
    const glm::vec3 d = inv * ray.direction;
    const glm::vec3& h = box.half_extents;
    if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z) return std::nullopt;
    float tmin = -std::numeric_limits<float>::infinity();
    // Starting from maxDist lets a box beyond the range fail the tmin > tmax test inside the loop.
    float tmax = maxDist;
    int axis = -1;
    float sign = 0.f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces can't cross them: it misses if it runs outside
        // them, otherwise the axis sets no limit.
        if (std::abs(d[i]) < kTiny) {
            if (std::abs(o[i]) > h[i]) return std::nullopt;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside only after entering all three slabs, so the latest entry gives the
        // distance and the face. With h = 1, origin (-3, 0.5, 0) and direction +x, entry is at t =
        // 2 through the -x face.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = d[i] > 0.f ? -1.f : 1.f;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    if (axis < 0 || tmax < 0.f) return std::nullopt;
    tmin = std::max(tmin, 0.f);  // origin on the surface
    if (tmin > maxDist) return std::nullopt;
    glm::vec3 n{0.f};
    n[axis] = sign;
    return ShapeHit{tmin, box.rotation * n};
}

std::optional<ShapeHit> ray_capsule(const Capsule& c, const Ray& ray, float maxDist) {
    const glm::vec3 off = ray.origin - closest_point_on_segment(ray.origin, c.a, c.b);
    if (glm::dot(off, off) < c.radius * c.radius) return std::nullopt;  // starts inside
    // The capsule is the union of its two end spheres and the side of its cylinder; from outside,
    // the first entry into the union is the first entry into any piece.
    std::optional<ShapeHit> best = ray_sphere(c.a, c.radius, ray, maxDist);
    auto keep = [&](std::optional<ShapeHit> h) {
        if (h && (!best || h->distance < best->distance)) best = h;
    };
    keep(ray_sphere(c.b, c.radius, ray, maxDist));
    const glm::vec3 axis = c.b - c.a;
    const float len = glm::length(axis);
    if (len > 1e-6f) {
        const glm::vec3 u = axis / len;
        const glm::vec3 m = ray.origin - c.a;
        const float md = glm::dot(m, u), nd = glm::dot(ray.direction, u);
        // Removing the parts along the axis leaves a ray against a circle. A is below 1 for a
        // slanted ray, so unlike in ray_sphere it has to stay in the quadratic.
        const glm::vec3 mp = m - md * u, np = ray.direction - nd * u;
        const float A = glm::dot(np, np);
        // A ray parallel to the axis never enters through the side, so the end spheres alone
        // decide.
        if (A > kTiny) {
            const float B = glm::dot(mp, np);
            const float C = glm::dot(mp, mp) - c.radius * c.radius;
            const float disc = B * B - A * C;
            if (disc >= 0.f) {
                const float t = (-B - std::sqrt(disc)) / A;
                const float s = md + t * nd;
                // s is the hit's position along the axis; outside 0..len the infinite cylinder was
                // hit beyond the segment, where only the caps count. A capsule from (0,0,0) to
                // (0,2,0) of radius 0.5, hit from (-3,1,0) along +x, gives t = 2.5 and s = 1.
                if (t >= 0.f && t <= maxDist && s >= 0.f && s <= len) {
                    const glm::vec3 n = mp + np * t;
                    const float nl = glm::length(n);
                    keep(ShapeHit{t, nl > 0.f ? n / nl : -ray.direction});
                }
            }
        }
    }
    return best;
}

}  // namespace

Capsule Capsule::along(const glm::vec3& center, const glm::vec3& axis, float height, float radius) {
    const float len = glm::length(axis);
    const glm::vec3 u = len > 0.f ? axis / len : glm::vec3{0.f, 1.f, 0.f};
    // The caps add one radius at each tip: height 2 and radius 0.5 leave a half segment of 0.5.
    // The max collapses shorter heights to a point instead of swapping the ends.
    const float half = std::max(0.f, height * 0.5f - radius);
    return Capsule{center - u * half, center + u * half, radius};
}

glm::vec3 closest_point_on_segment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= kTiny) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * t;
}

bool is_finite(const Shape& s) {
    return std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Sphere>)
                return finite(v.center) && std::isfinite(v.radius);
            else if constexpr (std::is_same_v<T, Box>)
                return finite(v.center) && finite(v.half_extents) && finite(v.rotation);
            else
                return finite(v.a) && finite(v.b) && std::isfinite(v.radius);
        },
        s);
}

// Points are scaled, rotated, then moved. The sign of the scale is dropped, which keeps radii and
// extents from turning negative and mirrors nothing. A box's combined rotation is normalized so
// rounding doesn't build up in the product.
Shape transformed(const Shape& local, const Pose& pose) {
    const float k = std::abs(pose.scale);
    auto place = [&](const glm::vec3& p) { return pose.position + pose.rotation * (p * k); };
    return std::visit(
        [&](const auto& v) -> Shape {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Sphere>)
                return Sphere{place(v.center), v.radius * k};
            else if constexpr (std::is_same_v<T, Box>)
                return Box{place(v.center), v.half_extents * k, glm::normalize(pose.rotation * v.rotation)};
            else
                return Capsule{place(v.a), place(v.b), v.radius * k};
        },
        local);
}

// No kContactSlop is added, so a caller that prunes by these boxes must widen its query to keep
// every contact the exact tests accept.
Aabb bounds(const Shape& s) {
    return std::visit(
        [](const auto& v) -> Aabb {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Sphere>) {
                return {v.center - glm::vec3(v.radius), v.center + glm::vec3(v.radius)};
            } else if constexpr (std::is_same_v<T, Box>) {
                // r[j] is the box's axis j in world space, and each axis adds its absolute share
                // to every world extent. A unit-half-extent box turned 45 degrees about y reaches
                // about 1.414 in x and z, and 1 in y.
                const glm::mat3 r = glm::mat3_cast(v.rotation);
                glm::vec3 e{0.f};
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) e[i] += std::abs(r[j][i]) * v.half_extents[j];
                return {v.center - e, v.center + e};
            } else {
                return {glm::min(v.a, v.b) - glm::vec3(v.radius), glm::max(v.a, v.b) + glm::vec3(v.radius)};
            }
        },
        s);
}

bool overlaps(const Sphere& a, const Sphere& b) {
    const glm::vec3 d = a.center - b.center;
    return within(glm::dot(d, d), a.radius + b.radius);
}

bool overlaps(const Sphere& s, const Box& b) {
    const glm::vec3 local = glm::conjugate(b.rotation) * (s.center - b.center);
    // Zero when the centre is inside the box, so containment counts as touching.
    const glm::vec3 d = local - glm::clamp(local, -b.half_extents, b.half_extents);
    return within(glm::dot(d, d), s.radius);
}

bool overlaps(const Sphere& s, const Capsule& c) {
    const glm::vec3 d = s.center - closest_point_on_segment(s.center, c.a, c.b);
    return within(glm::dot(d, d), s.radius + c.radius);
}

bool overlaps(const Capsule& a, const Capsule& b) { return within(segment_segment_dist2(a.a, a.b, b.a, b.b), a.radius + b.radius); }

bool overlaps(const Box& b, const Capsule& c) {
    const glm::quat inv = glm::conjugate(b.rotation);
    return within(segment_box_dist2(inv * (c.a - b.center), inv * (c.b - b.center), b.half_extents), c.radius);
}

bool overlaps(const Box& A, const Box& B) {
    // Separating axes: the 3 + 3 face normals and the 9 edge cross products.
    const glm::mat3 ua = glm::mat3_cast(A.rotation), ub = glm::mat3_cast(B.rotation);
    const glm::vec3& ea = A.half_extents;
    const glm::vec3& eb = B.half_extents;
    float R[3][3], AbsR[3][3];
    // Near-parallel edges give a near-zero cross product; the epsilon keeps that axis harmless.
    constexpr float eps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(ua[i], ub[j]);
            AbsR[i][j] = std::abs(R[i][j]) + eps;
        }
    const glm::vec3 tw = B.center - A.center;
    // The offset is expressed in A's frame to match R, whose entry [i][j] is A's axis i dotted
    // with B's axis j.
    const glm::vec3 t{glm::dot(tw, ua[0]), glm::dot(tw, ua[1]), glm::dot(tw, ua[2])};
    auto apart = [](float dist, float reach) { return std::abs(dist) > reach + kContactSlop; };
    for (int i = 0; i < 3; ++i)
        if (apart(t[i], ea[i] + eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2])) return false;
    for (int j = 0; j < 3; ++j)
        if (apart(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j], ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j] + eb[j]))
            return false;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The cross product isn't normalized; distance and reach shrink by the same factor, so
            // the comparison still holds. Its zero components drop one extent from each box.
            const float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            const float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (apart(t[i2] * R[i1][j] - t[i1] * R[i2][j], ra + rb)) return false;
        }
    }
    return true;
}

// Pair overloads exist in one order only, hence the swaps. Without the one for capsule and box,
// both arguments would convert back to Shape and this function would call itself endlessly. A new
// shape type needs its own pair overloads for the same reason.
bool overlaps(const Shape& a, const Shape& b) {
    return std::visit(
        [](const auto& x, const auto& y) -> bool {
            using X = std::decay_t<decltype(x)>;
            using Y = std::decay_t<decltype(y)>;
            // Each branch calls a different overload, so the alike branches are not clones.
            // NOLINTBEGIN(bugprone-branch-clone)
            if constexpr (std::is_same_v<X, Box> && std::is_same_v<Y, Sphere>)
                return overlaps(y, x);
            else if constexpr (std::is_same_v<X, Capsule> && std::is_same_v<Y, Sphere>)
                return overlaps(y, x);
            else if constexpr (std::is_same_v<X, Capsule> && std::is_same_v<Y, Box>)
                return overlaps(y, x);
            else
                return overlaps(x, y);
            // NOLINTEND(bugprone-branch-clone)
        },
        a, b);
}

bool overlaps(const Shape& a, const Sphere& s) {
    return std::visit(
        [&](const auto& x) -> bool {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, Sphere>)
                return overlaps(x, s);
            else
                return overlaps(s, x);
        },
        a);
}

// The direction must already be unit length: ray_sphere leaves its squared length out of the
// quadratic, and every routine returns t as a distance.
std::optional<ShapeHit> raycast(const Shape& s, const Ray& ray, float maxDistance) {
    return std::visit(
        [&](const auto& v) -> std::optional<ShapeHit> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Sphere>)
                return ray_sphere(v.center, v.radius, ray, maxDistance);
            else if constexpr (std::is_same_v<T, Box>)
                return ray_box(v, ray, maxDistance);
            else
                return ray_capsule(v, ray, maxDistance);
        },
        s);
}

}  // namespace engine::physics
