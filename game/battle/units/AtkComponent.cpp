#include "game/battle/units/AtkComponent.h"

#include "game/battle/units/BossBehavior.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TowerCtrl.h"
#include "game/battle/units/UnitCollider.h"

void AtkComponent::on_create() {
    if (auto* col = entity().get_component<UnitCollider>())
        col->on_trigger_enter = [this](engine::Entity& other) { OnTriggerEnter(other); };
}

void AtkComponent::on_start() {
    if (mTrailFVX) mTrailFVX->set_active(false);
}

void AtkComponent::ActiveAtk(bool status) {
    mStartAtk = status;
    if (mTrailFVX) mTrailFVX->set_active(status);
}

void AtkComponent::OnTriggerEnter(engine::Entity& other) {
    if (!mStartAtk) return;
    const glm::vec3 own = transform().position();
    const glm::vec3 theirs = other.transform().position();
    // Each kind is checked on its own: an object could in principle carry more than one.
    if (auto* c = other.get_component<CharacterBehavior>(); c && c->mType != mType && c->IsAlive()) {
        glm::vec3 d = own - theirs;
        d.y = 0.f;
        c->OnTakeDamage(mDamage, d, mDiscardAtk, 85);
    }
    if (auto* b = other.get_component<BossBehavior>(); b && b->mType != mType && b->mHP > 0)
        b->OnTakeDamage(mDamage, own - theirs, false);
    // Towers are hit whichever side they belong to.
    if (auto* t = other.get_component<TowerCtrl>(); t && t->IsAlive()) t->OnTakeDamage(mDamage);
}
