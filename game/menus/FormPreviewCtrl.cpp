/*
 * Builds a squad of model-only troops and walks them between formation layouts. Initial makes the
 * squad, gathers the layouts and calls ActiveFrom, which sorts the troops and gives each a target
 * through InsertTroopToForm; tick then moves those marked as walking until they arrive. The squad
 * list is shared by all of these, and the position of a troop in it decides its slot.
 */
#include "game/menus/FormPreviewCtrl.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/ModelRenderer.h"
#include "game/battle/units/templates/UnitSettings.h"
#include "game/data/ArmyConfig.h"
#include "game/menus/PreviewStage.h"

FormPreviewCtrl* FormPreviewCtrl::Instance() { return engine::SingleInstance<FormPreviewCtrl>::get(); }

void FormPreviewCtrl::on_create() {
    if (!engine::SingleInstance<FormPreviewCtrl>::claim(engine(), *this)) {
        // The flag has to be set before the entity is destroyed, because on_destroy reads it to
        // avoid releasing the claim held by the first instance.
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }
    // The root is kept, not just this entity, so the whole stage around the squad survives a scene
    // load.
    entity().transform().root()->entity().keep_across_scenes();
}

void FormPreviewCtrl::on_destroy() {
    if (!mIsDuplicate) engine::SingleInstance<FormPreviewCtrl>::release(engine(), *this);
}

void FormPreviewCtrl::Initial() {
    SetupTroop(0);
    Collect();
    ActiveFrom(0);
}

void FormPreviewCtrl::Collect() {
    if (!mListFormRoot)
        if (engine::Transform* t = transform().find("ListForm")) mListFormRoot = &t->entity();
    mListForm.clear();
    if (mListFormRoot)
        for (engine::Transform* t : mListFormRoot->transform().children()) mListForm.emplace_back(&t->entity());
}

void FormPreviewCtrl::SetupTroop(int id) {
    if (!mTroopRoot)
        if (engine::Transform* t = transform().find("Troop")) mTroopRoot = &t->entity();
    if (!mTroopRoot) return;
    const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(id);
    const TroopAttribute* stats = cfg ? cfg->GetConfigBylevel(1) : nullptr;
    // This check comes before the old squad is destroyed, so an id without usable stats leaves the
    // present troops standing.
    if (!cfg || !stats) {
        engine::log::warn("formation preview: troop ", id, " has no level-1 stats; no squad");
        return;
    }
    std::string animator;
    try {
        animator = UnitSettings::Load("Units/Troops/" + std::to_string(id)).String("animator", "");
    } catch (const std::exception& ex) {
        engine::log::warn("formation preview: ", ex.what());  // the squad stands without moving its limbs
    }
    for (PreviewTroop& t : mListTroop)
        if (t.object) t.object->destroy();
    mListTroop.clear();
    for (int i = 0; i < SQUAD_SIZE; ++i) {
        engine::Entity* o = engine().create("PreviewTroop" + std::to_string(i), &mTroopRoot->transform());
        o->set_layer(PreviewStage::LAYER);  // the viewer's camera draws only this layer
        o->transform().set_local_scale(glm::vec3(TROOP_SCALE));
        o->add_component<engine::ModelRenderer>(cfg->GetGamePrefabPath());
        if (!animator.empty()) o->add_component<engine::anim::Animator>(animator);
        PreviewTroop t;
        t.object = o;
        t.atkType = TroopAtkTypeFromRange(stats->mAtkRange);
        // A speed of zero would leave a troop walking forever without arriving, so 2 units per
        // second stands in for it.
        t.moveSpd = stats->mMoveSpd > 0.f ? stats->mMoveSpd : 2.f;
        mListTroop.push_back(t);
    }
}

// An id out of range or a layout entity that is gone gives an empty list, which InsertTroopToForm
// reports. Child order is slot order.
std::vector<glm::vec3> FormPreviewCtrl::SlotsOf(int formId) const {
    std::vector<glm::vec3> out;
    if (formId < 0 || formId >= static_cast<int>(mListForm.size()) || !mListForm[static_cast<std::size_t>(formId)]) return out;
    for (engine::Transform* s : mListForm[static_cast<std::size_t>(formId)]->transform().children()) out.push_back(s->local_position());
    return out;
}

// With 10 slots, troop 23 takes slot 3 (23 mod 10) and stands two full rounds back, 5 units
// further along negative z. An empty list would divide by zero, so callers check for it first.
glm::vec3 FormPreviewCtrl::PlaceInForm(const std::vector<glm::vec3>& slots, int troopIndex) {
    const int n = static_cast<int>(slots.size());
    const glm::vec3 slot = slots[static_cast<std::size_t>(troopIndex % n)];
    return slot - glm::vec3(0.f, 0.f, ROW_SPACING * static_cast<float>(troopIndex / n));
}

void FormPreviewCtrl::ActiveFrom(int formId) {
    // Troops whose entity is gone are dropped before numbering, so they leave no holes in the
    // formation.
    std::erase_if(mListTroop, [](const PreviewTroop& t) { return !t.object; });
    // Short-range fighters first, then the ranged ones, each group in list order.
    std::stable_partition(mListTroop.begin(), mListTroop.end(), [](const PreviewTroop& t) { return t.atkType == TROOP_ATK_SHORT; });
    for (int i = 0; i < static_cast<int>(mListTroop.size()); ++i) InsertTroopToForm(mListTroop[static_cast<std::size_t>(i)], i, formId);
    mFormShown = formId;
}

void FormPreviewCtrl::InsertTroopToForm(PreviewTroop& troop, int troopIndex, int formId) {
    const std::vector<glm::vec3> slots = SlotsOf(formId);
    if (slots.empty()) {
        engine::log::error("formation preview: formation ", formId, " has no slot");
        return;
    }
    if (!troop.object) return;
    troop.target = PlaceInForm(slots, troopIndex);
    troop.walking = glm::distance(troop.object->transform().local_position(), troop.target) > ARRIVE_DISTANCE;
    if (auto* a = troop.object->get_component<engine::anim::Animator>()) {
        // Both triggers are cleared first, so one still pending from an earlier order cannot fire
        // against the new one.
        a->reset_trigger("Idle");
        a->reset_trigger("Run");
        if (troop.walking && !a->is_name("Run")) a->set_trigger("Run");
    }
}

bool FormPreviewCtrl::AnyWalking() const {
    return std::any_of(mListTroop.begin(), mListTroop.end(), [](const PreviewTroop& t) { return t.walking; });
}

void FormPreviewCtrl::tick() {
    // Real time: the page may be open over a clock a battle left paused.
    const float dt = engine().clock().unscaled_delta_time();
    for (PreviewTroop& t : mListTroop) {
        if (!t.walking || !t.object) continue;
        engine::Transform& tr = t.object->transform();
        const glm::vec3 pos = tr.local_position();
        const glm::vec3 to = t.target - pos;
        const float dist = glm::length(to);
        const float stepLen = t.moveSpd * dt;
        // Arrival is tested against the coming step as well as the fixed distance, so a fast troop
        // or a long frame lands on the target instead of passing it. Beyond this branch dist is
        // above 0.05, which keeps the division below away from zero.
        if (dist <= std::max(stepLen, ARRIVE_DISTANCE)) {
            tr.set_local_position(t.target);
            tr.set_local_rotation(glm::quat(1.f, 0.f, 0.f, 0.f));  // at its place: facing the front
            t.walking = false;
            if (auto* a = t.object->get_component<engine::anim::Animator>()) {
                a->reset_trigger("Run");
                if (!a->is_name("Idle")) a->set_trigger("Idle");
            }
            continue;
        }
        const glm::vec3 dir = to / dist;
        tr.set_local_position(pos + dir * stepLen);
        // The model faces positive z when unrotated, so the yaw is measured from that axis:
        // walking towards positive x gives atan2(1, 0), a quarter turn.
        tr.set_local_rotation(glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0.f, 1.f, 0.f)));
    }
}
