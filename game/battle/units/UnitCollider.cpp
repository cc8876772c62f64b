/*
 * Creates the physics body the first time the component is enabled, then only switches it off and
 * on until it is destroyed. Shape, layer, trigger and mask are read at creation, so changing them
 * later does not reach an existing body.
 */
#include "game/battle/units/UnitCollider.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"

void UnitCollider::on_enable() {
    BattlePhysics& physics = BattlePhysics::Of(engine());
    auto& world = physics.World();
    if (!mBody.id || !world.contains(mBody.id)) {
        engine::physics::ColliderDesc desc;
        desc.shape = shape;
        desc.layer = layer >= 0 ? layer : entity().layer();
        desc.trigger = trigger;
        desc.trigger_mask = trigger_mask;
        mBody.on_trigger_enter = &on_trigger_enter;
        physics.Add(mBody, entity(), desc);
    } else {
        world.set_enabled(mBody.id, true);
    }
    // A body switched off may have been left behind by its object, so the pose is sent on every
    // enable.
    physics.PushPose(mBody);
}

void UnitCollider::on_disable() {
    if (mBody.physics && mBody.id) mBody.physics->World().set_enabled(mBody.id, false);
}

UnitCollider::~UnitCollider() { on_destroy(); }

void UnitCollider::on_destroy() {
    if (mBody.physics) mBody.physics->Remove(mBody);
}
