/*
 * Samples compute_pose at chosen times and checks the rotation, in degrees, and the offset it
 * gives each joint. A pose is a pure function of rig, attack style and parameters, so the tests
 * step through time freely. The later tests pass poses through pose_matrices with a hand-made
 * skeleton and follow single points to their final place.
 */
#include "engine/render/Pose.h"

#include <gtest/gtest.h>

using namespace engine::render;

namespace {

const PivotPose& at(const Pose& p, Pivot v) { return p[static_cast<size_t>(v)]; }

Pose pose(PoseState s, float t, AttackStyle a = AttackStyle::Swing, Rig rig = Rig::Biped, float rate = 1.f) {
    PoseParams prm;
    prm.state = s;
    prm.time = t;
    prm.rate = rate;
    return compute_pose(rig, a, prm);
}

// The largest movement of any joint, as one number. Offsets are multiplied by 100 to weigh against
// degrees: an offset of 0.02 counts as 2, so a limit of 5 allows 5 degrees or 0.05 units.
float magnitude(const Pose& p) {
    float m = 0.f;
    for (const auto& v : p) m = std::max({m, glm::length(v.rotation), glm::length(v.offset) * 100.f});
    return m;
}

// A skeleton with joint positions and no parts, enough for pose_matrices. The rows are looked up
// by the Pivot value as an index, so they have to stay in the enum's order.
Model biped() {
    Model m;
    m.pivots = {{{0, 0, 0},
                 {0, 0.42f, 0},
                 {0, 0.74f, 0},
                 {0.22f, 0.72f, 0},
                 {-0.22f, 0.72f, 0},
                 {-0.09f, 0.42f, 0},
                 {0.09f, 0.42f, 0},
                 {-0.12f, 0.66f, -0.1f},
                 {0.12f, 0.66f, -0.1f},
                 {-0.12f, 0.45f, -0.3f},
                 {0.12f, 0.45f, -0.3f}}};
    return m;
}

glm::vec3 apply(const std::array<glm::mat4, kPivotCount>& mats, Pivot p, glm::vec3 point) {
    // The w of 1 makes the matrix's translation count; with 0 the point would be turned and scaled
    // but not moved.
    return glm::vec3(mats[static_cast<size_t>(p)] * glm::vec4(point, 1.f));
}

}  // namespace

TEST(Pose, IdleBreathesGentlyAndLoops) {
    const float period = pose_duration(PoseState::Idle);
    float peak = 0.f;
    for (float t = 0.f; t < period; t += 0.1f) {
        Pose a = pose(PoseState::Idle, t), b = pose(PoseState::Idle, t + period);
        EXPECT_NEAR(at(a, Pivot::Body).offset.y, at(b, Pivot::Body).offset.y, 1e-4f);
        peak = std::max(peak, at(a, Pivot::Body).offset.y);
        EXPECT_LT(magnitude(a), 5.f) << "breathing, not dancing";
        EXPECT_EQ(at(a, Pivot::LegLeft).rotation, glm::vec3(0.f)) << "feet stay planted";
    }
    // The limit above would also pass for a figure that doesn't move, so the body has to rise by a
    // visible amount at some sample.
    EXPECT_GT(peak, 0.005f);
}

TEST(Pose, RunSwingsLegsInOppositionAndBobsUp) {
    bool forward = false;
    for (float t = 0.f; t < 0.5f; t += 0.05f) {
        Pose p = pose(PoseState::Run, t);
        EXPECT_FLOAT_EQ(at(p, Pivot::LegLeft).rotation.x, -at(p, Pivot::LegRight).rotation.x);
        EXPECT_GE(at(p, Pivot::Body).offset.y, 0.f);
        // Legs that stay at 0 satisfy the opposition check, so at least one sample must swing the
        // left leg past 20 degrees.
        forward |= at(p, Pivot::LegLeft).rotation.x > 20.f;
    }
    EXPECT_TRUE(forward);
}

TEST(Pose, AttackStartsAndEndsAtRestAndScalesWithRate) {
    for (AttackStyle s : {AttackStyle::Swing, AttackStyle::Thrust, AttackStyle::Shot, AttackStyle::Cast, AttackStyle::Slam}) {
        const float d = pose_duration(PoseState::Attack);
        EXPECT_LT(magnitude(pose(PoseState::Attack, 0.f, s)), 0.5f) << attack_style_name(s);
        EXPECT_LT(magnitude(pose(PoseState::Attack, d, s)), 0.5f) << attack_style_name(s);
        float peak = 0.f;
        for (float t = 0.f; t < d; t += 0.02f)
            peak = std::max(peak, std::abs(at(pose(PoseState::Attack, t, s), Pivot::WeaponArm).rotation.x));
        EXPECT_GT(peak, 60.f) << attack_style_name(s) << " must visibly move the weapon arm";
        // At attack speed 2 the same moment comes at half the time.
        EXPECT_EQ(at(pose(PoseState::Attack, 0.2f, s, Rig::Biped, 2.f), Pivot::WeaponArm).rotation,
                  at(pose(PoseState::Attack, 0.4f, s), Pivot::WeaponArm).rotation);
    }
}

TEST(Pose, FlinchRecoversButDeathStaysDown) {
    const float hit = pose_duration(PoseState::TakeDamage);
    EXPECT_LT(at(pose(PoseState::TakeDamage, hit * 0.5f), Pivot::Body).rotation.x, -10.f) << "knocked back";
    EXPECT_LT(magnitude(pose(PoseState::TakeDamage, hit)), 0.5f);

    const Model m = biped();
    // The two late times lie well past the end of the fall: the pose has to hold its last moment
    // rather than loop or spring back.
    for (float t : {pose_duration(PoseState::Die), 5.f, 60.f}) {
        Pose p = pose(PoseState::Die, t);
        EXPECT_NEAR(at(p, Pivot::Root).rotation.x, -90.f, 1e-3f);
        // Turning -90 degrees about x at the ground sends a point at height 0.86 to z = -0.86 and
        // height 0, so the figure falls on its back. The limit of 0.1 leaves room for small
        // movements of the other joints.
        glm::vec3 head = apply(pose_matrices(m, p), Pivot::Head, {0.f, 0.86f, 0.f});
        EXPECT_LT(head.y, 0.1f) << "lying on the ground at " << t << " s";
    }
}

TEST(Pose, VictoryJumpsAndDefendRaisesTheGuard) {
    // low starts above the ground so that the samples themselves bring it down; starting at 0
    // would hide a jump that never lands.
    float top = 0.f, low = 1.f;
    for (float t = 0.f; t < 2.f; t += 0.05f) {
        float y = at(pose(PoseState::Victory, t), Pivot::Root).offset.y;
        top = std::max(top, y);
        low = std::min(low, y);
    }
    EXPECT_GT(top, 0.2f);
    EXPECT_GE(low, 0.f) << "never sinks into the ground";
    Pose d = pose(PoseState::Defend, 1.f);
    EXPECT_LT(at(d, Pivot::OffArm).rotation.x, -45.f);
    EXPECT_LT(at(d, Pivot::Body).offset.y, 0.f) << "crouched";
}

TEST(Pose, StaticModelsOnlyShakeWhenHit) {
    // Exactly 0, not nearly: a static rig ignores running altogether.
    EXPECT_EQ(magnitude(pose(PoseState::Run, 0.3f, AttackStyle::None, Rig::Static)), 0.f);
    EXPECT_GT(magnitude(pose(PoseState::TakeDamage, 0.15f, AttackStyle::None, Rig::Static)), 1.f);
}

TEST(PoseMatrices, ChildrenFollowTheBodyAndScaleApplies) {
    Model m = biped();
    m.scale = 2.f;
    Pose p{};
    p[static_cast<size_t>(Pivot::Body)].offset = {0.f, 0.1f, 0.f};
    auto mats = pose_matrices(m, p);
    glm::vec3 headTop{0.f, 1.f, 0.f};
    // The body's offset is added before the scale: (1 + 0.1) * 2 = 2.2. The foot below stays at 0
    // because the legs don't hang from the body.
    EXPECT_NEAR(apply(mats, Pivot::Head, headTop).y, 2.2f, 1e-5f) << "head rides on the body";
    EXPECT_NEAR(apply(mats, Pivot::LegLeft, {0.f, 0.f, 0.f}).y, 0.f, 1e-5f) << "legs do not";
    // A rotated joint turns about its own point: the shoulder stays put.
    p = {};
    p[static_cast<size_t>(Pivot::WeaponArm)].rotation = {-90.f, 0.f, 0.f};
    mats = pose_matrices(m, p);
    glm::vec3 shoulder = m.pivots[static_cast<size_t>(Pivot::WeaponArm)];
    glm::vec3 moved = apply(mats, Pivot::WeaponArm, shoulder);
    // Turning about the origin instead of the joint would carry the shoulder away; here just the
    // model's scale of 2 moves it.
    EXPECT_NEAR(glm::distance(moved, shoulder * 2.f), 0.f, 1e-5f);
    glm::vec3 hand = apply(mats, Pivot::WeaponArm, shoulder + glm::vec3(0.f, -0.3f, 0.f));
    // A hand 0.3 below the shoulder swings to 0.3 in front of it, which the scale makes 0.6, above
    // the 0.5 asked for.
    EXPECT_GT(hand.z, shoulder.z * 2.f + 0.5f) << "a -90 degree arm points forward (+z)";
}
