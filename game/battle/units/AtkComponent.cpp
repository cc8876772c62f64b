#include "game/battle/units/AtkComponent.h"

#include "game/battle/units/BattleUnit.h"
#include "game/battle/units/UnitCollider.h"

void AtkComponent::on_create() {
    if (auto* col = entity().get_component<UnitCollider>())
        col->on_trigger_enter = [this](engine::Entity& other) { OnTriggerEnter(other); };
}

void AtkComponent::on_start() {
    if (mTrailFVX) mTrailFVX->set_active(false);
}

void AtkComponent::ActiveAtk(bool status) {
    if (status)
        if (const BattleUnit* owner = entity().get_component_in_parent<BattleUnit>()) mDamage = owner->AttackDamage();
    mStartAtk = status;
    if (mTrailFVX) mTrailFVX->set_active(status);
}

void AtkComponent::OnTriggerEnter(engine::Entity& other) {
    if (!mStartAtk) return;
    BattleUnit* u = UnitOf(other);
    if (!u || !u->IsAlive()) return;
    // Towers are hit whichever side they belong to; troops and bosses only by the other side.
    if (u->UnitKind() != BattleUnit::Kind::Tower && u->Side() == mType) return;
    glm::vec3 d = transform().position() - other.transform().position();
    d.y = 0.f;  // a troop is pushed along the ground
    u->TakeHit({mDamage, d, mDiscardAtk, 85});
}
