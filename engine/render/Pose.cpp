/*
 * Turns an animation state and a time into an offset and rotation per pivot, and those into
 * matrices for drawing. compute_pose begins with the default pose, lays the wing flap of fliers
 * over it, then lets the state add to or replace single values; attacks are handed to attack_pose.
 * pose_matrices combines the result with the model's joint positions, parent before child. No
 * state is kept between calls, so the caller supplies the time.
 */
#include "engine/render/Pose.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

namespace engine::render {

namespace {

constexpr float kTau = 2.f * std::numbers::pi_v<float>;

PivotPose& at(Pose& p, Pivot v) { return p[static_cast<size_t>(v)]; }

// 0 -> 1 -> 0 over t in 0..1, smooth at both ends.
float bump(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return std::sin(t * std::numbers::pi_v<float>);
}
float smooth(float t) {
    // The clamp lets callers pass windows that run outside 0..1: (t - 0.4) / 0.2 yields 0 before t
    // = 0.4 and 1 after 0.6.
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// Arms hang down; a negative rotation about x swings them forward (+z).
void attack_pose(Pose& p, Rig rig, AttackStyle style, float t) {
    // Wind-up over the first 40 %, strike by 60 %, recover to rest at the end.
    float wind = smooth(t / 0.4f) * (1.f - smooth((t - 0.4f) / 0.2f));
    // The wind-up fades out over the same 0.4 to 0.6 window in which the strike fades in, so the
    // two blend without a jump. For Swing the arm's x angle is -150 at t = 0.4, -95 at 0.5, -40 at
    // 0.6 and back to 0 at the end.
    float strike = smooth((t - 0.4f) / 0.2f) * (1.f - smooth((t - 0.6f) / 0.4f));
    PivotPose& arm = at(p, Pivot::WeaponArm);
    PivotPose& body = at(p, Pivot::Body);
    switch (style) {
        case AttackStyle::Swing:
            arm.rotation.x = -150.f * wind - 40.f * strike;
            arm.rotation.z = 20.f * wind;
            body.rotation.y = -25.f * wind + 30.f * strike;
            body.rotation.x = 12.f * strike;
            break;
        case AttackStyle::Thrust:
            arm.rotation.x = -70.f * wind - 90.f * strike;
            body.offset.z = -0.04f * wind + 0.08f * strike;
            body.rotation.x = 10.f * strike;
            break;
        case AttackStyle::Shot:
            // Bow held out in front, string drawn back, a small recoil on release.
            arm.rotation.x = -90.f * smooth(t / 0.3f) * (1.f - smooth((t - 0.8f) / 0.2f));
            // Both arms use one curve of their own: up by t = 0.3, held level until 0.8, down
            // again by 1. The aim therefore stays steady through the release at 0.4 to 0.6.
            at(p, Pivot::OffArm).rotation.x = -90.f * smooth(t / 0.3f) * (1.f - smooth((t - 0.8f) / 0.2f));
            body.rotation.x = -6.f * strike;
            break;
        case AttackStyle::Cast:
            arm.rotation.x = -160.f * wind - 80.f * strike;
            at(p, Pivot::OffArm).rotation.x = -60.f * wind;
            body.rotation.x = -8.f * wind + 10.f * strike;
            break;
        case AttackStyle::Breath:
            at(p, Pivot::Head).rotation.x = -25.f * wind + 20.f * strike;
            body.rotation.x = -10.f * wind + 8.f * strike;
            break;
        case AttackStyle::Slam:
            arm.rotation.x = -170.f * wind - 10.f * strike;
            at(p, Pivot::OffArm).rotation.x = -170.f * wind - 10.f * strike;
            body.rotation.x = -10.f * wind + 25.f * strike;
            // Lifting the root takes the legs along, so the whole figure leaves the ground before
            // the slam.
            at(p, Pivot::Root).offset.y = 0.1f * wind;
            break;
        case AttackStyle::Blast:
            // A machine recoils backwards and settles.
            at(p, Pivot::Root).offset.z = -0.12f * strike;
            body.rotation.x = -8.f * strike;
            break;
        case AttackStyle::None:
            break;
    }
    // Subtracted after the switch so that it adds to whatever body tilt the style has set.
    if (rig == Rig::Quadruped) body.rotation.x -= 10.f * wind;  // the mount rears a little
    if (rig == Rig::Flier) {
        at(p, Pivot::WingLeft).rotation.z = 30.f * wind;
        at(p, Pivot::WingRight).rotation.z = -30.f * wind;
    }
}

}  // namespace

// One full cycle for the looping states, the whole length for those that play once, in seconds at
// rate 1.
float pose_duration(PoseState state) {
    switch (state) {
        case PoseState::Idle:
            return 2.4f;
        case PoseState::Run:
            return 0.5f;
        case PoseState::Attack:
            return 0.8f;
        case PoseState::TakeDamage:
            return 0.35f;
        case PoseState::Die:
            return 0.9f;
        case PoseState::Victory:
            return 0.7f;
        case PoseState::Defend:
            return 2.4f;
        case PoseState::Skill:
            return 1.f;
    }
    return 1.f;
}

Pose compute_pose(Rig rig, AttackStyle attack, const PoseParams& prm) {
    Pose p{};
    // A rig without limbs to move still recoils when firing, shakes when hit and topples when
    // destroyed; in other states it rests.
    if (rig == Rig::Static && prm.state != PoseState::TakeDamage && prm.state != PoseState::Die && prm.state != PoseState::Attack) return p;
    // Zero or a negative rate counts as 1, which also keeps dur / rate below from dividing by
    // zero.
    const float rate = prm.rate > 0.f ? prm.rate : 1.f;
    const float dur = pose_duration(prm.state);
    const float time = std::max(prm.time, 0.f);
    const float loop = time + prm.phase;  // looping states only
    // Clamping holds the last frame once the time has run out, which is what keeps a dead model
    // lying down. An attack at rate 2 is halfway after 0.2 s: 0.2 * 2 / 0.8 = 0.5.
    const float once = std::clamp(time * rate / dur, 0.f, 1.f);

    // Wings flap in every state except death: a flier never stops flying.
    if (rig == Rig::Flier && prm.state != PoseState::Die) {
        // Comes before the switch, so a state that uses += builds on these values and one that
        // assigns replaces them. The flap takes 0.6 s and peaks at 0.15 s, with opposite signs
        // because the wings mirror each other.
        float flap = std::sin(loop * kTau / 0.6f);
        at(p, Pivot::WingLeft).rotation.z = 35.f * flap;
        at(p, Pivot::WingRight).rotation.z = -35.f * flap;
        at(p, Pivot::Root).offset.y = 0.05f * std::sin(loop * kTau / 0.6f + 1.f);
    }

    switch (prm.state) {
        case PoseState::Idle: {
            // Breathing keeps its 2.4 s cycle whatever the rate.
            float b = std::sin(loop * kTau / dur);
            at(p, Pivot::Body).offset.y += 0.012f * b;
            at(p, Pivot::Body).rotation.x += 1.5f * b;
            at(p, Pivot::Head).rotation.x += -2.f * b;
            at(p, Pivot::WeaponArm).rotation.z += 3.f * b;
            at(p, Pivot::OffArm).rotation.z += -3.f * b;
            break;
        }
        case PoseState::Run: {
            float s = std::sin(loop * kTau / (dur / rate));
            // The absolute cosine peaks twice per stride, when s is 0 and the legs pass each
            // other, so the body is highest there and lowest at full stretch.
            float bob = std::abs(std::cos(loop * kTau / (dur / rate)));
            float legs = rig == Rig::Quadruped ? 30.f : 40.f;
            at(p, Pivot::LegLeft).rotation.x = legs * s;
            at(p, Pivot::LegRight).rotation.x = -legs * s;
            // Mounts trot on diagonals: the back leg moves with the opposite front leg.
            at(p, Pivot::BackLegLeft).rotation.x = -legs * s;
            at(p, Pivot::BackLegRight).rotation.x = legs * s;
            at(p, Pivot::WeaponArm).rotation.x = 30.f * s;
            at(p, Pivot::OffArm).rotation.x = -30.f * s;
            at(p, Pivot::Body).offset.y += 0.04f * bob;
            // A mount rocks back and forth with its stride, while other rigs hold a constant lean.
            at(p, Pivot::Body).rotation.x += rig == Rig::Quadruped ? 4.f * s : 8.f;  // lean into the run
            break;
        }
        case PoseState::Attack:
            attack_pose(p, rig, attack, once);
            break;
        case PoseState::TakeDamage: {
            // Rises to 1 halfway and falls back, so the model is at rest again when the state has
            // played out.
            float f = bump(once);
            at(p, Pivot::Body).rotation.x += -18.f * f;  // knocked back, away from the blow in front
            at(p, Pivot::Head).rotation.x += -15.f * f;
            at(p, Pivot::Root).offset.z += -0.05f * f;
            at(p, Pivot::WeaponArm).rotation.z += 25.f * f;
            at(p, Pivot::OffArm).rotation.z += -25.f * f;
            break;
        }
        case PoseState::Die: {
            // Falls onto its back and stays there.
            float f = smooth(once);
            // Turning the root tips over the legs too, which a turn of the body would leave
            // standing.
            at(p, Pivot::Root).rotation.x = -90.f * f;
            at(p, Pivot::Root).offset.y = 0.08f * bump(once);
            at(p, Pivot::WeaponArm).rotation.z = 40.f * f;
            at(p, Pivot::OffArm).rotation.z = -40.f * f;
            // Must follow the small hop set above, since it replaces it: a flier sinks by 0.3 as
            // it falls.
            if (rig == Rig::Flier) at(p, Pivot::Root).offset.y = -0.3f * f;
            break;
        }
        case PoseState::Victory: {
            // Jumps repeat every 0.7 s at rate 1; a loop time of 1.05 gives 0.5, the top of the
            // second jump.
            float jt = std::fmod(loop * rate, dur) / dur;
            at(p, Pivot::Root).offset.y += 0.25f * bump(jt);
            at(p, Pivot::WeaponArm).rotation.x = -165.f;
            at(p, Pivot::WeaponArm).rotation.z = 10.f * bump(jt);
            at(p, Pivot::OffArm).rotation.x = -120.f * bump(jt);
            break;
        }
        case PoseState::Defend: {
            float b = std::sin(loop * kTau / dur);
            at(p, Pivot::OffArm).rotation.x = -75.f;  // shield (or guard arm) up in front
            at(p, Pivot::OffArm).rotation.y = 25.f;
            at(p, Pivot::WeaponArm).rotation.x = -35.f;
            // Lowers the body into a crouch that breathes between -0.048 and -0.032; the root
            // stays put, so the feet do not sink.
            at(p, Pivot::Body).offset.y = -0.04f + 0.008f * b;
            at(p, Pivot::Body).rotation.x = 8.f;
            at(p, Pivot::LegLeft).rotation.x = -15.f;
            at(p, Pivot::LegRight).rotation.x = 15.f;
            break;
        }
        case PoseState::Skill: {
            // A spin with the weapon held out, ending where it started.
            at(p, Pivot::Root).rotation.y = 360.f * smooth(once);
            at(p, Pivot::Root).offset.y += 0.12f * bump(once);
            at(p, Pivot::WeaponArm).rotation.z = 80.f * bump(once);
            at(p, Pivot::OffArm).rotation.z = -60.f * bump(once);
            break;
        }
    }
    return p;
}

// Each matrix takes a rest-pose vertex of its pivot to its posed, scaled place. With no offsets or
// rotations they all reduce to the model's scale.
std::array<glm::mat4, kPivotCount> pose_matrices(const Model& model, const Pose& pose) {
    std::array<glm::mat4, kPivotCount> out{};
    glm::mat4 scale = glm::scale(glm::mat4(1.f), glm::vec3(model.scale));
    // Parents come first in the enum order (root, then body, then the rest), so one pass suffices.
    for (int i = 0; i < kPivotCount; ++i) {
        auto pv = static_cast<Pivot>(i);
        const glm::vec3 o = model.pivots[static_cast<size_t>(i)];
        const PivotPose& pp = pose[static_cast<size_t>(i)];
        // Read from right to left: bring the joint to the origin, rotate, then put it back with
        // the offset added. With the joint at (0, 1, 0) and 90 degrees about x, the point (0, 2,
        // 0) lands on (0, 1, 1).
        glm::mat4 joint = glm::translate(glm::mat4(1.f), o + pp.offset) * glm::mat4_cast(glm::quat(glm::radians(pp.rotation))) *
                          glm::translate(glm::mat4(1.f), -o);
        // Scale enters at the root and reaches the others through their parents; applying it per
        // joint would compound it. A new pivot must be listed after its parent, or it would read a
        // matrix not yet computed.
        out[static_cast<size_t>(i)] = pv == Pivot::Root ? scale * joint : out[static_cast<size_t>(pivot_parent(pv))] * joint;
    }
    return out;
}

}  // namespace engine::render
