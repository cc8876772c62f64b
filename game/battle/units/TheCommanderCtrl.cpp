/*
 * Keeps one side's roster and running counts, and turns formation and attack orders into
 * CommandDefend and CommandAtk calls on each troop. The roster index doubles as the formation slot
 * number, so joining, forming up and refilling after a death all go through mListTroop and
 * SlotPosition. Enlist hooks a troop's reports to the commander and AddTroop counts and places it;
 * its removal comes back through TroopDie, which updates counts and roster before passing the news
 * on. mIsActiveForm decides whether gaps in the roster are filled by slot or simply left empty.
 */
#include "game/battle/units/TheCommanderCtrl.h"

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "game/battle/units/BattleTrace.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/data/PlayerProfile.h"
#include "game/features/DailyMissionSystem.h"

#include <string>

// The troop id a trace line names (-1 for an object that is not a character).
static int TroopIdOf(engine::Entity* troop) {
    auto* c = troop ? troop->get_component<CharacterBehavior>() : nullptr;
    return c ? c->GetTroopID() : -1;
}

const char* TheCommanderCtrl::FormsObjectName(CharacterType side) { return side == CELL ? "PlayerForms" : "EnemyForms"; }

void TheCommanderCtrl::on_start() {
    mListTroop.clear();
    mListTroopStatus.clear();
    const int formId = mType == CELL ? PlayerProfile::Instance().GetArmyProfile().GetSelectedFormId() : 0;
    mFormSetup = FormObject(formId);
}

// A formation id is the child index under the side's parent object. A missing parent, a negative
// id or one past the last child gives nullptr, which callers must expect.
engine::Entity* TheCommanderCtrl::FormObject(int formId) const {
    engine::Entity* forms = engine().find_any(FormsObjectName(mType));
    if (!forms || formId < 0 || formId >= forms->transform().child_count()) return nullptr;
    return &forms->transform().child(formId)->entity();
}

void TheCommanderCtrl::UpdateLabel() {
    if (mType == VIRUS) {
        if (mEnemyTroopTxt) mEnemyTroopTxt->set_text(std::to_string(mTotalEnemyTroop) + LABEL_SUFFIX);
    } else if (mPlayerTroopTxt) {
        mPlayerTroopTxt->set_text(std::to_string(mTotalPlayerTroop) + LABEL_SUFFIX);
    }
}

void TheCommanderCtrl::Enlist(CharacterBehavior& troop) {
    // The callbacks live in the troop, so they hold a Ref and test it on each report instead of
    // capturing a bare this.
    engine::Ref<TheCommanderCtrl> self(this);
    troop.mReports.removed = [self](engine::Entity& t, int indexInForm) {
        if (self) self->TroopDie(&t, indexInForm);
    };
    troop.mReports.diedInFormation = [self] {
        if (self) self->OnTroopDieWhenInForm();
    };
}

// With 5 places, k = 12 takes place 12 % 5 = 2 in row 12 / 5 = 2, so z shifts by -2 for the player
// and +2 for the enemy. A form without children returns its own position, which also keeps the
// modulo from dividing by zero.
glm::vec3 TheCommanderCtrl::SlotPosition(engine::Entity& form, int k, CharacterType side) {
    const int c = form.transform().child_count();
    if (c == 0) return form.transform().position();
    glm::vec3 p = form.transform().child(k % c)->position();
    const float row = static_cast<float>(k / c);
    p.z += side == CELL ? -row : row;
    return p;
}

void TheCommanderCtrl::AddTroop(engine::Entity* troop) {
    if (mType == VIRUS)
        ++mTotalEnemyTroop;
    else
        ++mTotalPlayerTroop;
    if (BattleTrace::Enabled()) BattleTrace::Emit("spawn", {{"side", BattleTrace::Side(mType)}, {"troop", TroopIdOf(troop)}});
    UpdateLabel();
    ++mTotalTroop;
    if (mIsActiveForm) {
        // The newcomer takes the lowest empty entry, or a new one at the end, so that its index is
        // also a free slot in the formation.
        int k = -1;
        for (std::size_t i = 0; i < mListTroop.size(); ++i)
            if (!mListTroop[i]) {
                k = static_cast<int>(i);
                break;
            }
        if (k < 0) {
            k = static_cast<int>(mListTroop.size());
            mListTroop.emplace_back();
        }
        mListTroop[static_cast<std::size_t>(k)] = troop;
        if (engine::Entity* form = FormObject(mFormActiveId)) InsertTroopToForm(troop, k, form, mFormActiveId);
    } else {
        mListTroop.emplace_back(troop);
    }
}

// Rebuilds the roster from the tagged objects instead of reordering the old one. Melee troops get
// the lower indices and so the front rows: with 5 places, 7 melee and 3 ranged, melee fill row 0
// and two places of row 1, ranged the other three.
void TheCommanderCtrl::ActiveFrom(int formId) {
    std::vector<engine::Entity*> melee, ranged;
    engine().for_each_with_tag(SideTag(mType), [&](engine::Entity* e) {
        if (auto* c = e->get_component<CharacterBehavior>()) (c->mAtkType == TROOP_ATK_SHORT ? melee : ranged).push_back(e);
    });
    BattleTrace::Emit("form_up", {{"side", BattleTrace::Side(mType)}, {"form", formId}});
    mIsActiveForm = true;
    mFormActiveId = formId;
    mListTroop.clear();
    for (engine::Entity* e : melee) mListTroop.emplace_back(e);
    for (engine::Entity* e : ranged) mListTroop.emplace_back(e);
    engine::Entity* form = FormObject(formId);
    if (!form) return;
    for (std::size_t k = 0; k < mListTroop.size(); ++k) InsertTroopToForm(mListTroop[k].get(), static_cast<int>(k), form, formId);
}

void TheCommanderCtrl::InsertTroopToForm(engine::Entity* charTroop, int troopIndex, engine::Entity* form, int formID) {
    if (!form) return;
    const glm::vec3 place = SlotPosition(*form, troopIndex, mType);
    if (charTroop)
        if (auto* c = charTroop->get_component<CharacterBehavior>()) c->CommandDefend(place, troopIndex, formID);
}

void TheCommanderCtrl::CommandAtk() {
    BattleTrace::Emit("attack_order", {{"side", BattleTrace::Side(mType)}});
    mIsActiveForm = false;
    engine().for_each_with_tag(SideTag(mType), [&](engine::Entity* e) {
        if (auto* c = e->get_component<CharacterBehavior>()) c->CommandAtk();
    });
    mOnAttackOrder.invoke();
}

void TheCommanderCtrl::TroopDie(engine::Entity* troop, int troopIndex) {
    // Counting comes first, so listeners of the removal event read totals that already exclude
    // this troop.
    CountTroopDeath(troop, troopIndex);
    if (troop) mOnTroopRemoved.invoke(*troop);
}

void TheCommanderCtrl::CountTroopDeath(engine::Entity* troop, int troopIndex) {
    if (BattleTrace::Enabled()) BattleTrace::Emit("death", {{"side", BattleTrace::Side(mType)}, {"troop", TroopIdOf(troop)}});
    // These callbacks run before the counters change and still see the old totals; mOnTroopCounted
    // below is raised after them, but before the roster is refilled.
    for (auto& cb : mListTroopDieCB)
        if (cb) cb();
    ++mTotalTroopDead;
    if (mType == VIRUS) {
        if (mCountsKillMission) GameFeatures::DailyMissionSystem::Instance().UpdateMissionProcess(GameFeatures::MISSION_KILL_ENEMY, 1);
        --mTotalEnemyTroop;
        UpdateLabel();
        // A death in formation was reported as the troop fell in its slot (OnTroopDieWhenInForm);
        // this is its removal 1.6 s later, and reporting it again would let the enemy's "four
        // deaths in formation" attack come after two.
    } else {
        --mTotalPlayerTroop;
        UpdateLabel();
    }
    mOnTroopCounted.invoke();
    const int c = mFormSetup ? mFormSetup->transform().child_count() : 0;
    if (troopIndex != -1 && mIsActiveForm && c > 0) {
        // Looks straight back through the same column for a replacement. With c = 5 and a death in
        // slot 1 it tries 6, 11, 16; the first troop found moves to slot 1 and its old entry is
        // left empty for AddTroop to reuse. One death moves one troop at most.
        for (std::size_t i = static_cast<std::size_t>(troopIndex) + static_cast<std::size_t>(c); i < mListTroop.size();
             i += static_cast<std::size_t>(c)) {
            engine::Entity* next = mListTroop[i].get();
            if (!next || next == troop) continue;
            auto* nc = next->get_component<CharacterBehavior>();
            glm::vec3 place{0.f};
            if (auto* dead = troop ? troop->get_component<CharacterBehavior>() : nullptr) place = dead->GetPosInForm();
            if (nc) nc->CommandDefend(place, troopIndex, nc->mCurrentFormID);
            mListTroop[i].reset();
            mListTroop[static_cast<std::size_t>(troopIndex)] = next;
            return;
        }
        return;
    }
    // The entry is emptied, not erased, so the other troops keep their indices.
    for (auto& r : mListTroop)
        if (r.get() == troop) r.reset();
}

void TheCommanderCtrl::OnSpawnerDie() { mOnSpawnerLost.invoke(); }

void TheCommanderCtrl::OnTroopDieWhenInForm() { mOnFormationLoss.invoke(); }

// Clears only the counters and label; the roster and formation state stay as they are.
void TheCommanderCtrl::RestartBattle() {
    mTotalTroop = mTotalTroopDead = mTotalPlayerTroop = mTotalEnemyTroop = 0;
    UpdateLabel();
}

void TheCommanderCtrl::UpdateCurrentNumOfTroop() {
    int n = 0;
    engine().for_each_with_tag(SideTag(mType), [&](engine::Entity*) { ++n; });
    (mType == VIRUS ? mTotalEnemyTroop : mTotalPlayerTroop) = n;
    UpdateLabel();
}

// Changes the text alone, so the next UpdateLabel shows the real count again.
void TheCommanderCtrl::ResetTotalTroopUI() {
    if (mType == VIRUS) {
        if (mEnemyTroopTxt) mEnemyTroopTxt->set_text(std::string("0") + LABEL_SUFFIX);
    } else if (mPlayerTroopTxt) {
        mPlayerTroopTxt->set_text(std::string("0") + LABEL_SUFFIX);
    }
}

// Counts from the roster and asks each troop, so it can differ from the running totals, which drop
// only when a removal is reported.
int TheCommanderCtrl::GetTotalAliveTroop() const {
    int n = 0;
    for (const auto& r : mListTroop)
        if (r)
            if (auto* c = r->get_component<CharacterBehavior>(); c && c->IsAlive()) ++n;
    return n;
}

void TheCommanderCtrl::UpdateAtkSpdForAllTroop(float rate) {
    for (const auto& r : mListTroop)
        if (r)
            if (auto* c = r->get_component<CharacterBehavior>()) c->UpdateAtkSpd(rate);
}
