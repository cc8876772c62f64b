/*
 * Handles the player's side of an Infinity run: picking a base troop, rolling a random group,
 * spawning both when a battle starts, and offering reinforcements against a rewarded video. A roll
 * only stores and shows its result; StartBattle turns it into troops through SpawnTroop and
 * schedules the forming up. The flags mIsGeneratedRandomTroop and mIsGeneratedBasetroop decide
 * what a start may spawn, and ResetRandomTroop and RestartInfinityBattle put the state back for
 * the next level or run.
 */
#include "game/infinity/PlayerTroopMng.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/battle/units/BattleTrace.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/battle/units/templates/TroopTemplates.h"
#include "game/data/ArmyConfig.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/services/AdsMng.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/Popups.h"

#include <string>

namespace {
void SetActive(const engine::Ref<engine::Entity>& e, bool on) {
    if (e) e->set_active(on);
}

void SetText(const engine::Ref<engine::ui::Text>& t, const std::string& s) {
    if (t) t->set_text(s);
}

// Gives null for an empty reference or an index past the last child, so the roll button may lack
// its label or icon. Callers pass 0 or 1.
engine::Entity* ChildOf(const engine::Ref<engine::Entity>& e, int i) {
    if (!e || i >= e->transform().child_count()) return nullptr;
    return &e->transform().child(i)->entity();
}
}  // namespace

void PlayerTroopMng::on_start() {
    // The tables are the run's; the battle scene's preparation has loaded them already.
    ArmyConfig& army = ArmyConfig::Instance();
    // Tables that already hold data are kept; loading here covers a scene started without that
    // preparation.
    if (army.GetTroops().empty()) army.InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
    if (army.GetForms().empty()) army.InitFormData(GlobalDefine::FORM_CONFIG_FILE);
    mCurrentLvl = 1;
    // A first value for the total; StartBattle replaces it with the count for the base troop
    // actually chosen.
    mTotalBaseTroop = mConfig->otherBaseTroops;
    SetText(mBaseTroopTxt, BASE_TROOP_TITLE);
    // Preselects the first base troop, so a player who touches none of the buttons still has a
    // choice.
    PlayerChooseBaseTroop(0);
    ResetRandomTroop();
}

// --- the base troop

void PlayerTroopMng::PlayerChooseBaseTroop(int troopId) {
    // An id without a button is ignored and the earlier choice stands.
    if (troopId < 0 || troopId >= static_cast<int>(mListTroopBtn.size())) return;
    mPlayerBaseTroopId = troopId;
    for (std::size_t i = 0; i < mListTroopBtn.size(); ++i) {
        engine::Entity* btn = mListTroopBtn[i].get();
        if (!btn) continue;
        // The chosen button gets full brightness and the others the grey; the image's own alpha is
        // kept.
        const float c = static_cast<int>(i) == troopId ? 1.f : BUTTON_GREY;
        if (auto* img = btn->get_component<engine::ui::Image>()) img->color = {c, c, c, img->color.a};
    }
}

// --- the roll

void PlayerTroopMng::GenerateRandomTroop() {
    // Read before mNumOfRoll goes up, so this is the price of the roll being made now and not of
    // the one after it.
    const int cost = NextRollCost();
    PlayerProfile& profile = PlayerProfile::Instance();
    Inventory& inv = profile.GetInventoryProfile();
    const auto item = static_cast<eITEM_ID>(mConfig->rerollItem);
    // The button is locked once the cash runs short; a roll that still comes through is refused
    // rather than taking the balance below zero.
    if (cost > 0 && inv.GetQuantityById(item) < cost) return;

    // The draw function is a member, so a caller can supply its own source of numbers and get a
    // repeatable roll.
    const InfinityRules::TroopGroup g = InfinityRules::Roll(*mConfig, mCurrentLvl, mDraw);
    mRandomTroopID = g.troopId;
    mLvlOfRandomTroop = g.level;
    mNumOfRandomTroop = g.count;
    ShowRolledGroup();
    // From here StartBattle is allowed. A further roll before the start overwrites the stored
    // group, so just the latest one is spawned.
    mIsGeneratedRandomTroop = true;
    if (mRollVFX) mRollVFX->play();
    if (cost > 0) {
        // One charge: the spend reaches the counters on screen through the inventory's own report.
        inv.AddItem(mConfig->rerollItem, -cost);
        profile.SaveProfile();
    }
    BattleTrace::Emit("roll", {{"level", mCurrentLvl},
                               {"troop", g.troopId},
                               {"troop_level", g.level},
                               {"count", g.count},
                               {"cost", cost},
                               {"roll", mNumOfRoll + 1}});
    ++mNumOfRoll;
    // With two free rolls the first leaves the count at 1 and the button unchanged; the second
    // brings it to 2, and the button turns to the paid look. The balance is read after the charge
    // above, so the button locks as soon as the next paid roll is out of reach.
    if (mNumOfRoll >= LimitRoll()) {
        SetRollButton(true);
        if (mRollBtn)
            if (auto* b = mRollBtn->get_component<engine::ui::Button>())
                b->set_interactable(inv.GetQuantityById(item) >= mConfig->rerollCost);
    }
}

// A troop id missing from the table leaves the former portrait in place, while level and count are
// still updated.
void PlayerTroopMng::ShowRolledGroup() {
    if (mRandomTroopObj)
        if (const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(mRandomTroopID))
            mRandomTroopObj->sprite = cfg->GetSpritePath();
    SetText(mRandomTroopLvlObj, "Lvl " + std::to_string(mLvlOfRandomTroop));
    SetText(mRandomTroopNumObj, InfinityRules::CountText(mNumOfRandomTroop));
    if (mRandomTroopLvlObj) mRandomTroopLvlObj->entity().set_active(true);
    if (mRandomTroopNumObj) mRandomTroopNumObj->entity().set_active(true);
}

// Switches the button between its free and paid looks: the label's wording and the visibility of
// the cost icon change together.
void PlayerTroopMng::SetRollButton(bool reroll) {
    if (engine::Entity* label = ChildOf(mRollBtn, 0))
        if (auto* t = label->get_component_in_children<engine::ui::Text>(true)) t->set_text(reroll ? REROLL_LABEL : ROLL_LABEL);
    if (engine::Entity* costIcon = ChildOf(mRollBtn, 1)) costIcon->set_active(reroll);
}

// Returns the roll panel to its state before a roll and clears the flag, so StartBattle refuses to
// run until a new group has been rolled. The roll count goes back to zero, which brings the free
// rolls back.
void PlayerTroopMng::ResetRandomTroop() {
    if (mRandomTroopObj) mRandomTroopObj->sprite = mUnknownSpriteTroop;
    if (mRandomTroopLvlObj) mRandomTroopLvlObj->entity().set_active(false);
    if (mRandomTroopNumObj) mRandomTroopNumObj->entity().set_active(false);
    mIsGeneratedRandomTroop = false;
    SetRollButton(false);
    if (mRollBtn)
        if (auto* b = mRollBtn->get_component<engine::ui::Button>()) b->set_interactable(true);
    mNumOfRoll = 0;
    // A free roll is shown as free again; the first paid one shows its price.
    if (LimitRoll() == 0) SetRollButton(true);
}

// --- a level

void PlayerTroopMng::StartBattle() {
    // Without a rolled group the press does nothing. The flag is cleared at the end, so a repeated
    // press cannot spawn the group twice.
    if (!mIsGeneratedRandomTroop) return;
    // Hiding the offer here also ends it: GenerateReinforcement checks that the panel is still
    // active.
    SetActive(mReinforceObj, false);
    SetActive(mBaseTroopPanel, false);
    SetActive(mRandomTroopPanel, false);
    SetActive(mBattleBtn, false);
    SpawnTroop(mRandomTroopID, mLvlOfRandomTroop, mNumOfRandomTroop);
    // Base troops join once a run, at level 1. On later levels just the rolled group is added,
    // until RestartInfinityBattle clears the flag.
    if (!mIsGeneratedBasetroop) {
        mTotalBaseTroop = InfinityRules::BaseTroopCount(*mConfig, mPlayerBaseTroopId);
        SpawnTroop(mPlayerBaseTroopId, 1, mTotalBaseTroop);
        mIsGeneratedBasetroop = true;
    }
    // Forming up waits for the configured delay, after the troops above have been spawned.
    call_after(&PlayerTroopMng::AutoActiveForm, mConfig->formUpDelay);
    mIsGeneratedRandomTroop = false;
}

void PlayerTroopMng::AutoActiveForm() {
    if (mOnFormUp) mOnFormUp(0);
}

// Looks up the kind and level first and spawns nothing when either is missing. Each troop is then
// instantiated, put on the player's side, given its attributes and level, and handed to the
// commander. A count of zero or less spawns none.
void PlayerTroopMng::SpawnTroop(int troopId, int troopLvl, int numOfTroop) {
    const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(troopId);
    const TroopAttribute* attr = cfg ? cfg->GetConfigBylevel(troopLvl) : nullptr;
    if (!cfg || !attr) {
        engine::log::error("PlayerTroopMng: no troop ", troopId, " at level ", troopLvl, " in the troop table");
        return;
    }
    // Without a spawn object the troops appear around the world origin with no rotation.
    const glm::vec3 at = mSpawnTroopPos ? mSpawnTroopPos->transform().position() : glm::vec3(0.f);
    const glm::quat rot = mSpawnTroopPos ? mSpawnTroopPos->transform().rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
    for (int i = 0; i < numOfTroop; ++i) {
        // Spreads the group sideways in whole units: around x = 10 a draw of -2 places a troop at
        // 8. Several troops may draw the same place.
        const glm::vec3 pos{at.x + static_cast<float>(mDraw(-3, 3)), at.y, at.z};
        engine::Entity* troop = engine().instantiate(cfg->GetGamePrefabPath(), pos, rot);
        if (!troop) continue;
        // A model made for the other side is switched to the player's before it is enlisted.
        if (TroopTemplates::ModelSide(troopId) != CELL) TroopTemplates::SetSide(*troop, CELL);
        auto* c = troop->get_component<CharacterBehavior>();
        if (!c) {
            engine::log::error("PlayerTroopMng: template ", cfg->GetGamePrefabPath(), " has no CharactorBehavior");
            continue;
        }
        c->SetUpAttribute(*attr);
        c->mTroopId = troopId;
        c->mIsNeedUpdateUI = true;
        // The attack type first: a troop that joins a formation takes its place by it.
        c->mAtkType = TroopAtkTypeFromRange(attr->mAtkRange);
        c->SetupLevel(troopLvl);
        // Without a commander the troops still appear on the field but are enlisted nowhere.
        if (TheCommanderCtrl* cmd = mPlayerCommander.get()) {
            cmd->Enlist(*c);
            cmd->AddTroop(troop);
        }
    }
}

// --- reinforcements

bool PlayerTroopMng::IsReinforcementOffered() const { return mReinforceObj && mReinforceObj->active_self(); }

// Rolls the offer and stores it, so that GenerateReinforcement later spawns the very group shown
// here.
void PlayerTroopMng::ShowReinforcement() {
    const InfinityRules::TroopGroup g = InfinityRules::Reinforcement(*mConfig, mCurrentLvl, mDraw);
    mRITroopId = g.troopId;
    mRITroopLvl = g.level;
    mRITroopCount = g.count;
    if (mReinforceImg)
        if (const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(g.troopId)) mReinforceImg->sprite = cfg->GetSpritePath();
    SetText(mReinforceLvl, "Lvl " + std::to_string(g.level));
    SetText(mReinforceNum, InfinityRules::CountText(g.count));
    BattleTrace::Emit("reinforcement_offer", {{"level", mCurrentLvl}, {"troop", g.troopId}, {"troop_level", g.level}, {"count", g.count}});
    // Without the panel the group has been stored, but it does not count as offered and cannot be
    // claimed.
    if (!mReinforceObj) return;
    mReinforceObj->set_active(true);
    engine::Transform& t = mReinforceObj->transform();
    // A pop still running from an earlier offer would go on changing the same scale, so it is
    // stopped before the new start value is set.
    engine::tween::kill(t);
    t.set_local_scale(glm::vec3(REINFORCE_POP_FROM));
    // The panel grows from 0.2 to 0.85; OutBack carries it a little beyond the end before it
    // settles.
    engine::tween::scale(t, REINFORCE_POP_TO, REINFORCE_POP_TIME).ease(engine::Ease::OutBack);
}

void PlayerTroopMng::OnPlayReinforceAds() {
    GameFeatures::AdsMng* ads = GameFeatures::AdsMng::Instance();
    if (!ads || !ads->IsRewardAdsReady()) {
        Popups::Show(NO_ADS_TEXT, POPUP_CONFIRM);
        return;
    }
    // The Ref is tested when the video ends, as this object may be gone by then.
    engine::Ref<PlayerTroopMng> self(this);
    ads->ShowRewardVideo([self](bool watched, int) {
        if (self && watched) self->call_after(&PlayerTroopMng::GenerateReinforcement, REINFORCE_SPAWN_DELAY);
    });
}

void PlayerTroopMng::GenerateReinforcement() {
    // The battle button hides the offer: a video that ends after the start brings nothing.
    if (!IsReinforcementOffered()) return;
    AnalyticsMng::Instance().LogEvent("InfinityReinforce", "troopCount", mRITroopCount);
    BattleTrace::Emit("reinforcement",
                      {{"level", mCurrentLvl}, {"troop", mRITroopId}, {"troop_level", mRITroopLvl}, {"count", mRITroopCount}});
    // Hiding the panel uses the offer up: a second call finds it inactive and returns at the top.
    SetActive(mReinforceObj, false);
    SpawnTroop(mRITroopId, mRITroopLvl, mRITroopCount);
    // The battle has not started yet, so the newcomers are sent to formation 0 straight through
    // the commander, without the start's delayed call.
    if (TheCommanderCtrl* cmd = mPlayerCommander.get()) cmd->ActiveFrom(0);
}

// --- a new run

void PlayerTroopMng::RestartInfinityBattle() {
    // The chosen base troop and its button colours are kept, so the new run begins with the last
    // choice.
    mCurrentLvl = 1;
    mIsGeneratedBasetroop = false;
    // Calls still pending from the old run are dropped; otherwise they could form up or reinforce
    // the army of the new one.
    cancel_call(&PlayerTroopMng::AutoActiveForm);
    cancel_call(&PlayerTroopMng::GenerateReinforcement);
    SetActive(mReinforceObj, false);
    SetActive(mBaseTroopPanel, true);
    SetActive(mRandomTroopPanel, true);
    SetActive(mBattleBtn, true);
    ResetRandomTroop();
}
