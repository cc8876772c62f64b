/*
 * Slides the object in a straight line at constant speed towards the end chosen by the
 * AtkComponent beside it, turning back midway if that switches.
 */
#include "game/battle/units/WeaponSwing.h"

#include "engine/core/Engine.h"
#include "game/battle/units/AtkComponent.h"

void WeaponSwing::on_start() {
    mAtk = entity().get_component<AtkComponent>();
    transform().set_local_position(mRestPos);
}

void WeaponSwing::tick() {
    if (!mAtk) return;
    const glm::vec3 goal = mAtk->mStartAtk ? mStrikePos : mRestPos;
    const glm::vec3 here = transform().local_position();
    const float span = glm::distance(mRestPos, mStrikePos);
    // A span of 1.5 over 0.15 s is 10 units per second, or 0.2 in a 0.02 s frame.
    const float step = mSwingTime > 0.f ? span / mSwingTime * engine::Time::delta_time() : span;
    const glm::vec3 d = goal - here;
    const float len = glm::length(d);
    // Landing exactly on the goal prevents overshoot and a division by zero length.
    transform().set_local_position(len <= step || len == 0.f ? goal : here + d / len * step);
}
