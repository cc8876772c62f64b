// The campaign stage's flow on the battlefield manager: building both sides, the start, the
// opening troops, the end steps after the end-of-stage test, pause, restart, giving up and the
// skill relays. (The reports of towers, spawners and bosses are in BattlefieldMng.cpp.)
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "game/battle/BattleResultCtrl.h"
#include "game/battle/BattlefieldMng.h"
#include "game/battle/EnemyCommanderAI.h"
#include "game/battle/units/BossBehavior.h"
#include "game/battle/units/CharSpawner.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/features/TutMng.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/SoundMng.h"

#include <algorithm>
#include <string>

namespace {
// Scene object names, resolved as children of "MainUI" by MainUIChild. A name that no longer
// matches the scene gives a null reference, which the callers skip without a message.
constexpr const char* RESULT_POPUP = "New_BattleResultPopup";
constexpr const char* PAUSE_POPUP = "BattlePausePopup";
constexpr const char* DEFEAT_POPUP = "BattleDefeatPopup";
constexpr const char* PAUSE_BUTTON = "Button_Pause";
constexpr const char* SKILL_UNLOCK_POPUP = "SkillUnlock";

// Tolerates a null reference, so a scene that lacks one of the popups still runs the whole stage
// flow.
void SetActive(const engine::Ref<engine::Entity>& e, bool on) {
    if (e) e->set_active(on);
}

// The layout object "SpawnerPosSetup"/side/"Spw_<n>"; a missing layout is a content fault of the
// battle scene, since no spawner could stand anywhere.
engine::Transform* SpawnerLayout(engine::Engine& eng, const char* side, int n) {
    engine::Entity* setup = eng.find_any("SpawnerPosSetup");
    // The layout is chosen by the number of spawners: three enemy spawners use "Enemy/Spw_3".
    const std::string path = std::string(side) + "/Spw_" + std::to_string(n);
    engine::Transform* layout = setup ? setup->transform().find(path) : nullptr;
    // Checking the child count here is what lets both callers index child(i) for every i below n
    // without a test of their own.
    if (!layout || layout->child_count() < n)
        throw engine::ContentError("GamePlaySence", "SpawnerPosSetup/" + path, "no layout with " + std::to_string(n) + " spawner places");
    return layout;
}
}  // namespace

// Gives the opening troops of the whole enemy side, which StarBattle then shares out among the
// spawners. Stages 1 and 2 have fixed counts. Later ones use integer division: stage 14 gives 0 +
// 5 = 5, stage 30 gives 2 + 5 = 7, and from stage 225 on (15 + 5) the cap of 20 holds.
int BattlefieldMng::OpeningTroops(int stageId) {
    if (stageId == 1) return 8;
    if (stageId == 2) return 7;
    return std::clamp(stageId / 15 + 5, 5, 20);
}

// Returns null when either "MainUI" or the named child is missing, so callers must test the
// result.
engine::Entity* BattlefieldMng::MainUIChild(const char* name) const {
    engine::Entity* ui = engine().find_any("MainUI");
    engine::Transform* t = ui ? ui->transform().find(name) : nullptr;
    return t ? &t->entity() : nullptr;
}

// Builds the stage in a fixed order: empty lists and flags, popups hidden, the commander's hooks,
// the enemy spawners from the stage record, and the player's portals last. mCurentLevelId must be
// set before the call, as it selects the record.
void BattlefieldMng::InitEnemySpawner() {
    mListSEnemySpawners.clear();
    mListSPlayerSpawners.clear();
    mIsStageEnded = false;
    mVictoryPending = false;
    mWinBattlePoup = MainUIChild(RESULT_POPUP);
    mPauseBattlePoup = MainUIChild(PAUSE_POPUP);
    mDefeatBattlePoup = MainUIChild(DEFEAT_POPUP);
    SetActive(mWinBattlePoup, false);
    SetActive(mPauseBattlePoup, false);
    SetActive(mDefeatBattlePoup, false);
    if (engine::Entity* ec = engine().find_any("EnemyCommander")) mEnemyCommanderAI = ec->get_component<EnemyCommanderAI>();
    if (EnemyCommanderAI* ai = mEnemyCommanderAI.get()) {
        // The hooks are stored in the commander, so they capture a Ref and test it before each
        // call instead of keeping a bare this.
        engine::Ref<BattlefieldMng> self(this);
        ai->mBattlefield.boostSpawners = [self](float rate, float time) {
            if (self) self->EnemyActiveSpawnSpd(rate, time);
        };
        ai->mBattlefield.retireSpawners = [self] {
            if (self) self->EnemyReduceSpeed();
        };
        ai->mBattlefield.enemyGone = [self] {
            // The commander's report goes in as a spawner death with no spawner named, so
            // OnSpawnerDie has to accept null.
            if (self) self->OnSpawnerDie(nullptr);
        };
        ai->mBattlefield.bossDied = [self](int bossId) {
            if (self) self->OnBossDie(bossId);
        };
    }

    if (const BattleConfig* rec = BattleConfigMng::Instance().GetBattleById(mCurentLevelId)) {
        // The record is copied into the manager, and StarBattle later reads the boss id from this
        // copy.
        mBattleConfig = *rec;
        const auto& list = mBattleConfig.GetListSpawner();
        const int n = static_cast<int>(list.size());
        if (n > 0) {
            engine::Transform* layout = SpawnerLayout(engine(), "Enemy", n);
            engine::Entity* level = engine().find_any(" GameLevel");
            for (int i = 0; i < n; ++i) {
                engine::Entity* e = engine().instantiate(GlobalDefine::ENEMY_SPAWNER_PREFAB_PATH.data(), layout->child(i)->position(),
                                                         std::nullopt, level ? &level->transform() : nullptr);
                auto* s = e->get_component<CharSpawner>();
                if (!s)
                    throw engine::ContentError(std::string(GlobalDefine::ENEMY_SPAWNER_PREFAB_PATH), "CharSpawner",
                                               "template has no spawner");
                // Attributes and side are set before the spawner is registered, so the list holds
                // only configured enemy spawners.
                s->SetupAttribute(list[static_cast<std::size_t>(i)]);
                s->mSpawnType = VIRUS;
                AddEnemySpawner(s);
            }
        }
        if (mEnemyCommanderAI) mEnemyCommanderAI->SetBossInfo(mBattleConfig.mBossId, mBattleConfig.mBossLevel);
    } else {
        // Without a record the enemy side gets no spawners and no boss info, but the player's
        // portals are still built below.
        engine::log::warn("BattlefieldMng: no stage record for stage ", mCurentLevelId);
    }
    InitPlayerSpawner();
}

// Places one spawner per portal in the profile, locked ones included, so that a lock shows on the
// field and can be lifted during the stage. An empty army or portal list leaves the player's side
// without spawners.
void BattlefieldMng::InitPlayerSpawner() {
    PlayerProfile& profile = PlayerProfile::Instance();
    const auto& armies = profile.GetArmyProfile().GetListArmies();
    const auto& portals = profile.GetArmyProfile().GetListPortal();
    if (armies.empty() || portals.empty()) return;
    const int p = static_cast<int>(portals.size());
    // The stage before the current one counts as the last one passed. With an unlock level of 7,
    // current battle 7 gives progress 6 and the portal is locked; current battle 8 gives 7 and it
    // is open.
    const int progress = profile.GetCurrentBattleID() - 1;
    engine::Transform* layout = SpawnerLayout(engine(), "Player", p);
    engine::Entity* level = engine().find_any(" GameLevel");
    for (int i = 0; i < p; ++i) {
        const PortalDef& portal = portals[static_cast<std::size_t>(i)];
        engine::Entity* e = engine().instantiate(GlobalDefine::PLAYER_SPAWNER_PREFAB_PATH.data(), layout->child(i)->position(),
                                                 std::nullopt, level ? &level->transform() : nullptr);
        auto* s = e->get_component<CharSpawner>();
        if (!s) throw engine::ContentError(std::string(GlobalDefine::PLAYER_SPAWNER_PREFAB_PATH), "CharSpawner", "template has no spawner");
        // Every portal starts with the first army of the profile; only the speed comes from the
        // portal itself.
        s->SetupAttribute(CharSpawnerAttribute(armies.front().ArmyId, armies.front().ArmyLevel, portal.mSpeed));
        s->mSpawnType = CELL;
        s->SetPortalId(portal.mID);
        AddPlayerSpawner(s);
        const bool locked = progress < portal.mUnlockLevel;
        // The second argument is the stage that opens the portal, or -1 when there is no lock to
        // show.
        s->SetUnLockStatus(!locked, locked ? portal.mUnlockLevel : -1);
    }
}

// Sets both sides going. The lists must have been filled by InitEnemySpawner; locked portals are
// passed over.
void BattlefieldMng::StarBattle() {
    const int n = static_cast<int>(mListSEnemySpawners.size());
    const int opening = OpeningTroops(mCurentLevelId);
    for (auto& s : mListSEnemySpawners) {
        if (!s) continue;
        s->SetSpawnStatus(true);
        // Integer share per spawner: stage 1 with three spawners gives 8 / 3 = 2 each, six in all.
        // The division is reached only from inside the loop, so n is at least 1 here.
        s->SpawnInstance(opening / n);
    }
    for (auto& s : mListSPlayerSpawners)
        if (s && s->IsUnlocked()) s->SetSpawnStatus(true);
    if (mEnemyCommanderAI) {
        mEnemyCommanderAI->OnBattleStart(mCurentLevelId);
        mEnemyCommanderAI->SetTotalSpawner(n);
    }
    // Boss id -1 means a stage without a boss, whose boss counts as dead from the start.
    mIsBossDie = mBattleConfig.mBossId == -1;
    start_routine(SpawnInitalTroop());
}

// Runs as a routine because the troops arrive one at a time. Everything that stays the same for
// all of them is looked up once before the first wait, and a missing config or portal ends the
// routine with a log entry.
engine::Routine BattlefieldMng::SpawnInitalTroop() {
    PlayerProfile& profile = PlayerProfile::Instance();
    const int t = profile.GetInitTroopID();
    const ArmyDefine* army = profile.GetArmyProfile().GetArmyDefineById(t);
    // A troop that is not in the army profile fights at level 1.
    const int level = army ? army->ArmyLevel : 1;
    // Troops 50 and 51 come singly, whatever total the profile gives.
    const int count = (t == 50 || t == 51) ? 1 : profile.GetTotalInitTroop();
    const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(t);
    const TroopAttribute* attr = cfg ? cfg->GetConfigBylevel(level) : nullptr;
    if (!cfg || !attr || mListSPlayerSpawners.empty()) {
        engine::log::error("BattlefieldMng: no opening troops (troop ", t, " level ", level, ", ", mListSPlayerSpawners.size(),
                           " portals)");
        co_return;
    }
    for (int i = 0; i < count; ++i) {
        // The wait comes before each troop, the first included, so five troops take five
        // intervals.
        co_await engine::seconds(INITIAL_TROOP_INTERVAL);
        // Fetched again after each wait, since the first portal can be gone by then; the remaining
        // troops are then dropped.
        CharSpawner* first = mListSPlayerSpawners.front().get();
        if (!first) co_return;
        // Tenths of a unit: -15 becomes x = -1.5. The offset is taken from x = 0, not from the
        // portal, which supplies only y and z.
        const int k = engine::Random::range(-15, 15);
        const glm::vec3 at = first->transform().position();
        engine::Entity* troop = engine().instantiate(cfg->GetGamePrefabPath(), {static_cast<float>(k) / 10.f, at.y, at.z});
        auto* c = troop->get_component<CharacterBehavior>();
        if (!c) continue;
        c->SetUpAttribute(*attr);
        c->mTroopId = cfg->GetId();
        c->mIsNeedUpdateUI = true;
        TheCommanderCtrl* cmd = first->GetCommander();
        // The portal's own commander is preferred and the scene's "TheCommander" is the fallback.
        // With neither, the troop still gets its attributes and level but is not enlisted.
        if (!cmd)
            if (engine::Entity* tc = engine().find("TheCommander")) cmd = tc->get_component<TheCommanderCtrl>();
        if (cmd) cmd->Enlist(*c);
        c->mAtkType = TroopAtkTypeFromRange(attr->mAtkRange);
        c->SetupLevel(level);
        if (cmd) cmd->AddTroop(troop);
        // The buffs are asked for at each spawn, so a troop gets those in force when it appears.
        // An unset hook or an empty answer leaves its stats as they are.
        if (troop->compare_tag(CELL_TAG))
            if (const std::optional<TroopBuffs> buffs = mTroopBuffs ? mTroopBuffs() : std::nullopt) c->ApplyBuffs(*buffs);
    }
}

// Takes the end of the stage once and schedules the steps that follow. The argument only picks the
// sound here; BattleEnded decides between victory and defeat from mIsPlayerWin.
void BattlefieldMng::OnStageEnd(bool enemyGone) {
    // Later reports (another tower falling during the 3.5 s) find the end already taken; ending
    // twice would record and pay the victory twice.
    if (mIsStageEnded) return;
    mIsStageEnded = true;
    if (engine::Entity* sp = engine().find("SoundPlayer"))
        if (auto* snd = sp->get_component<SoundMng>()) snd->PlaySound(enemyGone ? SOUND_WIN_BATTLE : SOUND_LOSE_BATTLE);
    auto& prefs = engine::prefs();
    // The preference makes this happen once per player. It is written even if the second portal's
    // spawner is missing, and the portal on the field opens at once, without waiting for the next
    // stage to be built.
    if (mCurentLevelId == 7 && prefs.get_int(GlobalDefine::PREF_PORTAL2_UNLOCK, 0) == 0) {
        prefs.set_int(GlobalDefine::PREF_PORTAL2_UNLOCK, 1);
        if (mListSPlayerSpawners.size() > 1)
            if (CharSpawner* s = mListSPlayerSpawners[1].get()) {
                s->SetUnLockStatus(true, -1);
                SetActive(s->mTroopImg, false);
            }
    }
    // Also once per player. This path goes through the skill popup first, and the early return
    // keeps BattleEnded from being scheduled twice.
    if (mCurentLevelId == 4 && prefs.get_int(GlobalDefine::PREF_SKILL_LVL4_UNLOCK, 0) == 0) {
        prefs.set_int(GlobalDefine::PREF_SKILL_LVL4_UNLOCK, 1);
        call_after(&BattlefieldMng::ShowNewSkillUnlock, END_DELAY);
        return;
    }
    call_after(&BattlefieldMng::BattleEnded, END_DELAY);
}

// The stage stays unfinished from here until OnNewSkillPopupClosed is called, since nothing else
// on this path schedules BattleEnded.
void BattlefieldMng::ShowNewSkillUnlock() {
    if (engine::Entity* p = MainUIChild(SKILL_UNLOCK_POPUP)) p->set_active(true);
    if (mOnSkillUnlocked) mOnSkillUnlocked();
}

void BattlefieldMng::OnNewSkillPopupClosed() { call_after(&BattlefieldMng::BattleEnded, SKILL_POPUP_CLOSE_DELAY); }

// Stops the spawners on both sides before any result is shown, so no new troops appear behind the
// popup.
void BattlefieldMng::BattleEnded() {
    if (mCurentLevelId == 1)
        if (engine::Entity* t = engine().find("FistBattleTutorial"))
            if (auto* tut = t->get_component<TutMng>()) tut->ForceFinishBattleTut();
    for (auto& s : mListSEnemySpawners)
        if (s) s->SetSpawnStatus(false);
    for (auto& s : mListSPlayerSpawners)
        if (s) s->SetSpawnStatus(false);
    if (mIsPlayerWin) {
        // Listeners hear of the victory before the result popup opens.
        if (mOnBattleEnded) mOnBattleEnded(true);
        OpenResultPopup();
    } else {
        if (mOnBattleEnded) mOnBattleEnded(false);
        SetActive(mDefeatBattlePoup, true);
        AnalyticsMng::Instance().LogLvlLoseEvent(mCurentLevelId);
    }
    if (mEnemyCommanderAI) mEnemyCommanderAI->OnBattleEnded();
}

// Freezes the game through the global time scale, so each way out of the pause has to set it back
// to 1.
void BattlefieldMng::PauseGame() {
    SetActive(mPauseBattlePoup, true);
    engine::Time::set_time_scale(0.f);
}

void BattlefieldMng::ResumeGame() {
    SetActive(mPauseBattlePoup, false);
    engine::Time::set_time_scale(1.f);
}

// Puts the existing spawners back instead of building new ones, and clears the flags of the last
// try.
void BattlefieldMng::RestartBattle() {
    // A restart can come from the pause popup, where the time scale is still 0.
    engine::Time::set_time_scale(1.f);
    if (engine::Entity* b = MainUIChild(PAUSE_BUTTON)) b->set_active(true);
    for (auto& s : mListSEnemySpawners)
        if (s) s->RestartGame();
    // Every portal, locked or not: a locked one the enemy destroyed in the lost try stands again,
    // as the field stood when the stage opened. A locked portal keeps its lock (RestartGame leaves
    // it) and is never started.
    for (auto& s : mListSPlayerSpawners)
        if (s) s->RestartGame();
    ResetUI();
    if (mEnemyCommanderAI) mEnemyCommanderAI->OnBattleRestart();
    mIsPlayerWin = false;
    // An interim value: StarBattle sets it again from the boss id.
    mIsBossDie = false;
    mIsStageEnded = false;
    mVictoryPending = false;
    // A restart from the defeat popup must not let the old battle's end steps run into the new one.
    cancel_all_calls();
    stop_all_routines();
}

// Removes the units, then stops delayed calls and routines, so the opening troops do not keep
// arriving and no end step runs for a battle that was given up.
void BattlefieldMng::PlayerGiveup() {
    ClearBattle();
    cancel_all_calls();
    stop_all_routines();
}

// Removes only units. The component tests leave other objects that carry the same tags standing,
// and bosses are looked for on the enemy side alone.
void BattlefieldMng::ClearBattle() {
    for (engine::Entity* e : engine().find_all_with_tag(CELL_TAG))
        if (e->get_component<CharacterBehavior>()) e->destroy();
    for (engine::Entity* e : engine().find_all_with_tag(VIRUS_TAG))
        if (e->get_component<CharacterBehavior>() || e->get_component<BossBehavior>()) e->destroy();
}

void BattlefieldMng::SetupUI() {
    if (engine::Entity* b = MainUIChild(PAUSE_BUTTON)) b->set_active(true);
}

void BattlefieldMng::ResetUI() {
    SetActive(mWinBattlePoup, false);
    SetActive(mPauseBattlePoup, false);
    SetActive(mDefeatBattlePoup, false);
}

void BattlefieldMng::PlayerActiveSpawnSpd(float durationTime) {
    for (auto& s : mListSPlayerSpawners)
        if (s && s->IsUnlocked()) s->ActiveSpawnBoost(1.f, durationTime);
}

void BattlefieldMng::PlayerActiceKnightSkill_1(int numOfTroops) {
    for (auto& s : mListSPlayerSpawners)
        if (s) s->ContinuousSpawnChar(numOfTroops);
}

// Reached through the commander's boostSpawners hook, which supplies both the rate and the
// duration.
void BattlefieldMng::EnemyActiveSpawnSpd(float rate, float time) {
    for (auto& s : mListSEnemySpawners)
        if (s) s->ActiveSpawnBoost(rate, time);
}

// Uses the boost call with a negative rate to slow the spawners down.
void BattlefieldMng::EnemyReduceSpeed() {
    for (auto& s : mListSEnemySpawners)
        if (s) s->ActiveSpawnBoost(-0.65f, 0.f);
}

void BattlefieldMng::OpenResultPopup() {
    if (!mWinBattlePoup) return;
    // With a BattleResultCtrl, opening is left to its OnEnter; a popup without one is simply
    // switched on.
    if (auto* r = mWinBattlePoup->get_component<BattleResultCtrl>())
        r->OnEnter();
    else
        mWinBattlePoup->set_active(true);
}
