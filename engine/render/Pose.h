#pragma once
// Procedural animation: the pose of a model's pivots from its animation state and the time spent
// in it. Pure functions, so every motion is testable without a window.
#include "engine/render/Model.h"

#include <array>
#include <glm/glm.hpp>

namespace engine::render {

enum class PoseState : std::uint8_t { Idle, Run, Attack, TakeDamage, Die, Victory, Defend, Skill };

struct PoseParams {
    PoseState state = PoseState::Idle;
    float time = 0.f;   // seconds since the state was entered
    float rate = 1.f;   // play rate (the attack speed scales the attack's pace)
    float phase = 0.f;  // per-instance offset in seconds, so a crowd does not breathe in step
};

// One-shot lengths at rate 1, in seconds; looping states repeat with these periods.
float pose_duration(PoseState state);

struct PivotPose {
    glm::vec3 rotation{0.f};  // Euler degrees about the joint
    glm::vec3 offset{0.f};    // model-space translation of the joint
};
using Pose = std::array<PivotPose, kPivotCount>;

Pose compute_pose(Rig rig, AttackStyle attack, const PoseParams& params);

// Model-space matrix of every pivot (children follow their parent), with the model's scale.
std::array<glm::mat4, kPivotCount> pose_matrices(const Model& model, const Pose& pose);

}  // namespace engine::render
