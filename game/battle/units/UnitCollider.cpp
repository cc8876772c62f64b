#include "game/battle/units/UnitCollider.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "game/battle/units/BattlePhysics.h"

void UnitCollider::on_enable() {
    BattlePhysics& physics = BattlePhysics::Of(engine());
    auto& world = physics.World();
    if (!mId || !world.contains(mId)) {
        engine::physics::ColliderDesc desc;
        desc.shape = shape;
        desc.layer = layer >= 0 ? layer : entity().layer();
        desc.trigger = trigger;
        desc.trigger_mask = trigger_mask;
        mUser = physics.mNextUser++;
        desc.user = mUser;
        mId = world.add(desc);
        mPhysics = &physics;
        physics.Register(this);
        mPushed = false;
    } else {
        world.set_enabled(mId, true);
    }
    PushPose(world);
}

void UnitCollider::on_disable() {
    if (mPhysics && mId) mPhysics->World().set_enabled(mId, false);
}

UnitCollider::~UnitCollider() { on_destroy(); }

void UnitCollider::on_destroy() {
    if (!mPhysics) return;
    if (mId) mPhysics->World().remove(mId);
    mPhysics->Unregister(this);
    mPhysics = nullptr;
    mId = {};
}

void UnitCollider::PushPose(engine::physics::PhysicsWorld& w) {
    const auto& tr = transform();
    const glm::vec3 p = tr.position();
    const glm::quat r = tr.rotation();
    const float s = tr.lossy_scale().x;
    if (mPushed && p == mPushedPos && r == mPushedRot && s == mPushedScale) return;
    mPushedPos = p;
    mPushedRot = r;
    mPushedScale = s;
    mPushed = true;
    w.set_pose(mId, engine::physics::Pose{p, r, s});
}
