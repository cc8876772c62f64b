/*
 * Steps an endless run through the phases BetweenLevels, Fighting, Won and Lost, and ties together
 * the roster, the two commanders, the menus and the texts. StartGame plans a level and starts
 * GenerateEnemy, a routine that spawns the enemies over time while tick works the speed slider.
 * Deaths reach OnTroopDie through the commanders' removal event, which ends the level by WinLevel
 * or GameEnded(false); a win with a chest reaches GameEnded(true) later, through the chest menu.
 * The level number lives in PlayerTroopMng, and mNumOfEnemy has to be drawn before the level text
 * is shown or the level is planned.
 */
#include "game/infinity/InfinityGameMng.h"

#include "engine/ui/FrameCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/battle/GamePlay.h"
#include "game/battle/units/BattleTrace.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/battle/units/templates/TroopTemplates.h"
#include "game/data/ArmyConfig.h"
#include "game/data/PlayerProfile.h"
#include "game/features/DailyMissionSystem.h"
#include "game/infinity/InfinityBattleChestMenu.h"
#include "game/infinity/InfinityVictoryMenu.h"
#include "game/infinity/PlayerTroopMng.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/BgMusicMng.h"
#include "game/services/Popups.h"
#include "game/services/SoundMng.h"

#include <cmath>
#include <string>

namespace {
// An empty reference is skipped, so a scene that lacks one of the optional widgets still runs.
void SetActive(const engine::Ref<engine::Entity>& e, bool on) {
    if (e) e->set_active(on);
}

void SetText(const engine::Ref<engine::ui::Text>& t, const std::string& s) {
    if (t) t->set_text(s);
}

// Looks the child up by name and gives null when there is none, so callers test the result before
// using it.
engine::Entity* Child(engine::Entity& parent, const char* name) {
    engine::Transform* t = parent.transform().find(name);
    return t ? &t->entity() : nullptr;
}

void Victory(engine::Engine& e, const char* tag) {
    for (engine::Entity* x : e.find_all_with_tag(tag))
        if (auto* c = x->get_component<CharacterBehavior>()) c->Victory();
}
}  // namespace

// The roster owns the level, so a change to its mCurrentLvl shows here at once. Without a roster
// the level counts as 1.
int InfinityGameMng::CurrentLevel() const { return mPlayerTroopMng ? mPlayerTroopMng->mCurrentLvl : 1; }

// --- the scene's start

void InfinityGameMng::on_start() {
    mListEnemyRank_1 = mConfig->rankLists[0];
    mListEnemyRank_2 = mConfig->rankLists[1];
    mListEnemyRank_3 = mConfig->rankLists[2];
    if (engine::Entity* sp = engine().find("SoundPlayer")) mSoundMng = sp->get_component<SoundMng>();
    ListenToTheCommanders();
    if (PlayerTroopMng* roster = mPlayerTroopMng.get()) {
        // The callback holds a reference it can test, not a bare this, so a call that comes after
        // the manager is gone does nothing.
        engine::Ref<InfinityGameMng> self(this);
        roster->mOnFormUp = [self](int formId) {
            if (self) self->PlayerActiveDefend(formId);
        };
    }
    ResetBonusTexts();
    SetActive(mGameplayUI, false);
    SetText(mLvlTxt, "Level " + std::to_string(CurrentLevel()));
    SetText(mBattlTxt, "Battle: " + std::to_string(CurrentLevel()));
    // A full slider holds 100 points and drains in drainSeconds: with 20 seconds the rate is 5
    // points a second. The setting must not be zero.
    mBoostSliderDownSpd = 100.f / static_cast<float>(mConfig->drainSeconds);
    // Drawn before ShowLevelTexts, which announces twice this number. StartGame hands the same
    // value to PlanLevel instead of drawing again.
    mNumOfEnemy = InfinityRules::FirstEnemyBase(*mConfig, CurrentLevel(), mDraw);
    ShowLevelTexts();
    if (BgMusicMng* music = BgMusicMng::Instance()) music->PlayBattleSound(true);
    AnalyticsMng::Instance().LogEvent("InfinityStarSeason", "InfinitySeason", 1);
}

void InfinityGameMng::ListenToTheCommanders() {
    engine::Ref<InfinityGameMng> self(this);
    for (TheCommanderCtrl* c : {mPlayerCommander.get(), mEnemyCommander.get()}) {
        if (!c) continue;
        // The side is copied into the callback, since the loop variable is gone by the time a
        // troop is removed.
        const CharacterType side = c->mType;
        c->mOnTroopRemoved.add([self, side](engine::Entity& troop) {
            if (self) self->OnTroopDie(troop.transform().position(), side);
        });
    }
}

void InfinityGameMng::ShowLevelTexts() {
    if (mEnemyTroopTxt) {
        mEnemyTroopTxt->set_text("Enemy Troops: " + std::to_string(EnemiesOfLevel()));
        // StartGame hides this text for the fight, so it has to be switched on again for the next
        // level.
        mEnemyTroopTxt->entity().set_active(true);
    }
}

// --- a level

void InfinityGameMng::StartGame() {
    PlayerTroopMng* roster = mPlayerTroopMng.get();
    // The battle button works only between levels; a second press during the fight would otherwise
    // start a second generator.
    if (mPhase != Phase::BetweenLevels || !roster) return;
    if (!roster->mIsGeneratedRandomTroop) {
        Popups::Show(NOT_ROLLED_TEXT, POPUP_CONFIRM);
        return;
    }
    const int level = CurrentLevel();
    AnalyticsMng::Instance().LogEvent("InfinityStartLvl", "InfinityLvl", level);
    roster->StartBattle();
    // Cleared before the routine starts, because GenerateEnemy adds each troop's coins to this sum
    // and OnTroopDie reads the flag to tell whether more enemies are due.
    mCoinReward = 0;
    mGeneratorDone = false;
    mSpeedValue = 0.f;
    mPhase = Phase::Fighting;
    mLevelStart = engine().clock().time();
    InfinityRules::LevelPlan plan = InfinityRules::PlanLevel(*mConfig, level, mNumOfEnemy, mDraw);
    BattleTrace::Emit("level_start", {{"level", level},
                                      {"enemies", plan.TroopCount()},
                                      {"two_waves", plan.twoWaves},
                                      {"player_troops", Remaining(CELL)},
                                      {"best", PlayerProfile::Instance().GetHighestInfinity()}});
    // The plan is moved into the routine, so the trace above has to read its troop count first.
    mGenerator = start_routine(GenerateEnemy(std::move(plan)));
    SetActive(mGameplayUI, true);
    if (mEnemyTroopTxt) mEnemyTroopTxt->entity().set_active(false);
    if (mSpdSlider) mSpdSlider->set_value(0.f);
    if (mBottomLayer) {
        const ArmyProfile& army = PlayerProfile::Instance().GetArmyProfile();
        auto& bar = mBottomLayer->transform();
        // Starts at 1 because child 0 is the attack order. Child 3 therefore asks the profile for
        // formation 2, and is covered and disabled when the player does not own it.
        for (int i = 1; i < bar.child_count(); ++i) {
            engine::Entity& btn = bar.child(i)->entity();
            const bool owned = army.GetFormDefineById(i - 1) != nullptr;
            if (engine::Entity* cover = Child(btn, "Panel")) cover->set_active(!owned);
            if (auto* b = btn.get_component<engine::ui::Button>()) b->set_interactable(owned);
        }
    }
}

// The plan is taken by value so that it lives in the routine across its waits. plan.coins must
// have the same shape as plan.waves, as both are read with the same indices.
engine::Routine InfinityGameMng::GenerateEnemy(InfinityRules::LevelPlan plan) {
    for (std::size_t w = 0; w < plan.waves.size(); ++w) {
        for (std::size_t i = 0; i < plan.waves[w].size(); ++i) {
            // The wait comes before the spawn, so even the first enemy appears one interval after
            // the start of the level.
            co_await engine::seconds(mConfig->spawnInterval);
            SpawnEnemy(plan.waves[w][i]);
            mCoinReward += plan.coins[w][i];
        }
        // The pause follows the second wave as well as the first, so mGeneratorDone turns true one
        // wavePause after the last spawn.
        if (plan.twoWaves) co_await engine::seconds(mConfig->wavePause);
    }
    // The level's own coins are added once, after the troops' coins. A win needs mGeneratorDone,
    // so the reward is complete by the time it is paid.
    mCoinReward += InfinityRules::LevelCoins(*mConfig, CurrentLevel());
    mGeneratorDone = true;
    BattleTrace::Emit("enemy_spawned", {{"level", CurrentLevel()}, {"coins", mCoinReward}});
    // Its last enemies may have fallen while the generator still waited out its pause.
    if (mPhase == Phase::Fighting && Remaining(VIRUS) == 0) WinLevel(mLastEnemyDeath);
}

void InfinityGameMng::SpawnEnemy(const InfinityRules::EnemyTroop& t) {
    const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(t.troopId);
    const TroopAttribute* attr = cfg ? cfg->GetConfigBylevel(t.level) : nullptr;
    if (!cfg || !attr) {
        engine::log::error("InfinityGameMng: no troop ", t.troopId, " at level ", t.level, " in the troop table");
        return;
    }
    // Without a spawn point the enemies appear at the origin, unrotated: the quaternion's first
    // number is its w.
    const glm::vec3 at = mSpawnEnemyPos ? mSpawnEnemyPos->transform().position() : glm::vec3(0.f);
    const glm::quat rot = mSpawnEnemyPos ? mSpawnEnemyPos->transform().rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
    // Only x is shifted, by a whole number drawn with the bounds -3 and 3; height and depth stay
    // those of the spawn point.
    const glm::vec3 pos{at.x + static_cast<float>(mDraw(-3, 3)), at.y, at.z};
    engine::Entity* troop = engine().instantiate(cfg->GetGamePrefabPath(), pos, rot);
    if (!troop) return;
    // A template whose model belongs to another side is turned into an enemy before its character
    // is set up.
    if (TroopTemplates::ModelSide(t.troopId) != VIRUS) TroopTemplates::SetSide(*troop, VIRUS);
    auto* c = troop->get_component<CharacterBehavior>();
    if (!c) {
        engine::log::error("InfinityGameMng: template ", cfg->GetGamePrefabPath(), " has no CharactorBehavior");
        return;
    }
    c->SetUpAttribute(*attr);
    c->mTroopId = t.troopId;
    c->mIsNeedUpdateUI = true;
    // The attack type is derived from the range in the same attribute row, so the two always agree
    // here.
    c->mAtkType = TroopAtkTypeFromRange(attr->mAtkRange);
    c->SetupLevel(t.level);
    if (TheCommanderCtrl* cmd = mEnemyCommander.get()) {
        cmd->Enlist(*c);
        cmd->AddTroop(troop);
    }
}

// The handle is cleared after the stop, so that a later call does not act on an old routine.
// WinLevel may call this from the last statement of GenerateEnemy itself, and a restart may call
// it with no routine running.
void InfinityGameMng::StopGenerator() {
    stop_routine(mGenerator);
    mGenerator = {};
}

// Counts the tagged entities that have a CharacterBehavior and are not being destroyed. The calls
// in OnTroopDie leave `dying` null, so the troop that has just fallen can still be in the count.
int InfinityGameMng::Remaining(CharacterType side, const engine::Entity* dying) const {
    int n = 0;
    engine().for_each_with_tag(SideTag(side), [&](engine::Entity* e) {
        if (e != dying && !e->is_destroying() && e->get_component<CharacterBehavior>()) ++n;
    });
    return n;
}

void InfinityGameMng::tick() {
    if (FPS) engine::ui::update_frame_counter(*FPS);
    if (mPhase != Phase::Fighting) return;
    // With the time scale at zero the game is paused, and taps on the pause menu must not fill the
    // slider.
    const bool tapped = engine().input().pointer_down() && engine().clock().time_scale() > 0.f;
    mSpeedValue = InfinityRules::SliderStep(mSpeedValue, mBoostSliderDownSpd, engine().clock().delta_time(), tapped, mConfig->tapPoints);
    // mSpeedValue is the true value and the widget just mirrors it, so the boost works without a
    // slider in the scene.
    if (mSpdSlider) mSpdSlider->set_value(mSpeedValue);
    if (mPlayerCommander) mPlayerCommander->UpdateAtkSpdForAllTroop(InfinityRules::SliderRate(mSpeedValue));
}

// --- orders

void InfinityGameMng::SetHighlight(int child) {
    if (!mBottomLayer) return;
    auto& bar = mBottomLayer->transform();
    // Switches one highlight on and the others off. An index that matches no child, such as -1,
    // clears them all.
    for (int i = 0; i < bar.child_count(); ++i)
        if (engine::Entity* h = Child(bar.child(i)->entity(), "highlight")) h->set_active(i == child);
}

void InfinityGameMng::ResetBonusTexts() {
    GamePlay::SetBonusText(mHPBonus.get(), 0.f, true);
    GamePlay::SetBonusText(mAtkBonus.get(), 0.f, true);
    GamePlay::SetBonusText(mDefBonus.get(), 0.f, true);
    GamePlay::SetBonusText(mAtkSpdBonus.get(), 0.f, true);
    GamePlay::SetBonusText(mAtkRangeBonus.get(), 0.f, false);
}

void InfinityGameMng::PlayerActiveDefend(int id) {
    // The order, the horn and the highlight go out whether or not the profile holds this
    // formation. Only the bonus texts depend on it, and they keep their former values when no
    // attribute row is found.
    if (mPlayerCommander) mPlayerCommander->ActiveFrom(id);
    if (const FormDefine* owned = PlayerProfile::Instance().GetArmyProfile().GetFormDefineById(id)) {
        const FormConfig* cfg = ArmyConfig::Instance().GetFormConfigById(id);
        if (const FormAttribute* a = cfg ? cfg->GetAttributeByLevel(owned->FormLevel) : nullptr) {
            GamePlay::SetBonusText(mHPBonus.get(), 0.f, true);
            GamePlay::SetBonusText(mAtkBonus.get(), static_cast<float>(a->mAtkBonus), true);
            GamePlay::SetBonusText(mDefBonus.get(), static_cast<float>(a->mDefBonus), true);
            GamePlay::SetBonusText(mAtkSpdBonus.get(), static_cast<float>(a->mAtkSpdBonus), true);
            GamePlay::SetBonusText(mAtkRangeBonus.get(), a->mAtkRangeBonus, false);
        }
    }
    if (mSoundMng) mSoundMng->PlaySound(SOUND_DEF_HORN);
    // The order bar is one ahead of the formation ids: formation 2 lights child 3.
    SetHighlight(id + 1);
}

void InfinityGameMng::ActiveAttack() {
    if (mSoundMng) mSoundMng->PlaySound(SOUND_ATK_HORN);
    if (mPlayerCommander) mPlayerCommander->CommandAtk();
    SetHighlight(0);
    ResetBonusTexts();
}

void InfinityGameMng::OnPauseGame() {
    SetActive(mPauseMenu, true);
    engine().clock().set_time_scale(0.f);
}

void InfinityGameMng::OnContinueGame() {
    SetActive(mPauseMenu, false);
    // Time goes back to normal speed, not to whatever scale was set before the pause.
    engine().clock().set_time_scale(1.f);
}

// --- the end of a level

void InfinityGameMng::OnTroopDie(glm::vec3 pos, CharacterType type) {
    // Troops removed after the level has ended, for instance by a restart's clean-up, must not end
    // it a second time.
    if (mPhase != Phase::Fighting) return;
    if (type == VIRUS) {
        // Kept for GenerateEnemy, which passes it to WinLevel when the last enemy fell before the
        // generator was done.
        mLastEnemyDeath = pos;
        // The generator may still have a wave to send: the level is not over before it is done.
        if (mGeneratorDone && Remaining(VIRUS) <= 1) WinLevel(pos);
        return;
    }
    // The limit is 1 and not 0 because the falling troop may still be counted: with three left the
    // count is 3 and the fight goes on, with the last one it is 1.
    if (Remaining(CELL) <= 1) {
        // Nothing more may come onto the field of a lost level, nor into the run that follows it.
        StopGenerator();
        // Has to be set before GameEnded, which reports it in its trace.
        mLevelSeconds = engine().clock().time() - mLevelStart;
        GameEnded(false);
        Victory(engine(), VIRUS_TAG);
    }
}

void InfinityGameMng::WinLevel(glm::vec3 pos) {
    // Set first, so that no further death is handled while the win is worked out.
    mPhase = Phase::Won;
    mLevelSeconds = engine().clock().time() - mLevelStart;
    StopGenerator();
    if (mSoundMng) mSoundMng->PlaySound(SOUND_WIN_BATTLE);
    Victory(engine(), CELL_TAG);
    const int level = CurrentLevel();
    PlayerProfile& profile = PlayerProfile::Instance();
    // Saved only when the best is beaten: winning level 7 with a best of 7 writes nothing, winning
    // level 8 does.
    if (level > profile.GetHighestInfinity()) {
        profile.SetHighestInfinity(level);
        profile.SaveProfile();
    }
    if (!InfinityRules::ChestDrops(*mConfig, mDraw)) {
        GameEnded(true);
        return;
    }
    mChestType = InfinityRules::ChestType(*mConfig, mDraw);
    // The position is rounded to two decimals: 1.2345 becomes 123 hundredths, then 1.23.
    BattleTrace::Emit("chest", {{"level", level},
                                {"type", mChestType},
                                {"x", std::round(static_cast<double>(pos.x) * 100.0) / 100.0},
                                {"z", std::round(static_cast<double>(pos.z) * 100.0) / 100.0}});
    const std::size_t t = static_cast<std::size_t>(mChestType);
    // The chest lands where the last enemy fell, but its height comes from the spawn point, not
    // from the fallen troop.
    const float y = (mSpawnEnemyPos ? mSpawnEnemyPos->transform().position().y : 0.f) + mConfig->chestHeight;
    // A type outside the list, or a model that is not loaded, only costs the model on the field;
    // the menu still opens. A negative type turns into a huge index and fails the same test.
    if (t < mListChestPref.size() && engine().has_template(mListChestPref[t]))
        mChest = engine().instantiate(mListChestPref[t], {pos.x, y, pos.z});
    call_after(&InfinityGameMng::OpenChestMenu, mConfig->chestMenuDelay);
}

void InfinityGameMng::OpenChestMenu() {
    if (InfinityBattleChestMenu* menu = mChestMenu.get()) {
        menu->OnEnter(CurrentLevel(), mChestType);
        return;
    }
    // With no menu to close, the exit is taken at once, so that the level still reaches GameEnded.
    OnChestMenuExit();
}

void InfinityGameMng::OnChestMenuExit() {
    if (mChest) mChest->destroy();
    mChest.reset();
    GameEnded(true);
}

void InfinityGameMng::GameEnded(bool isPlayerWin) {
    const int level = CurrentLevel();
    mPhase = isPlayerWin ? Phase::Won : Phase::Lost;
    auto& missions = GameFeatures::DailyMissionSystem::Instance();
    // A finished battle counts for the daily mission whether it was won or lost.
    missions.UpdateMissionProcess(GameFeatures::MISSION_INFINITY_BATTLE, 1);
    missions.SaveData();
    const PlayerProfile& profile = PlayerProfile::Instance();
    // Worked out once, so the trace and the victory menu show the same number; a loss gives 0.
    const int gems = isPlayerWin ? InfinityRules::Gems(*mConfig, profile.GetTotalBattleSaveStar(), level) : 0;
    BattleTrace::Emit("level_end", {{"level", level},
                                    {"victory", isPlayerWin},
                                    {"coins", isPlayerWin ? mCoinReward : 0},
                                    {"gems", gems},
                                    // A loss is reported while its last troop is still being removed.
                                    {"player_troops", isPlayerWin ? Remaining(CELL) : 0},
                                    {"seconds", std::round(mLevelSeconds * 1000.0) / 1000.0}});
    if (isPlayerWin) {
        if (InfinityVictoryMenu* menu = mVictoryMenu.get()) {
            menu->OnEnter();
            menu->SetReward(mCoinReward, gems);
        }
        return;
    }
    AnalyticsMng::Instance().LogEvent("InfinityFailLvl", "InfinityLvl", level);
    SetActive(mFailMenu, true);
    SetText(mHegistTxt, "Highest Battle: " + std::to_string(profile.GetHighestInfinity()));
    SetText(mCurrentTxt, "Current Battle: " + std::to_string(level));
}

// --- the next level, a new run, leaving

void InfinityGameMng::SetNextLvl() {
    PlayerTroopMng* roster = mPlayerTroopMng.get();
    if (mPhase != Phase::Won || !roster) return;
    // Raised before anything below asks CurrentLevel, so the texts and the enemy draw already
    // belong to the new level.
    ++roster->mCurrentLvl;
    const int level = CurrentLevel();
    SetText(mBattlTxt, "Battle: " + std::to_string(level));
    roster->ResetRandomTroop();
    SetText(mLvlTxt, "Level " + std::to_string(level));
    if (mVictoryMenu) mVictoryMenu->Hide();
    SetActive(mRandomTroopPanel, true);
    SetActive(mBattleBtn, true);
    mPhase = Phase::BetweenLevels;
    // Puts the army back into formation 0, which also sounds the horn and lights child 1 of the
    // order bar.
    PlayerActiveDefend(0);
    SetActive(mGameplayUI, false);
    for (TheCommanderCtrl* c : {mPlayerCommander.get(), mEnemyCommander.get()})
        if (c) c->UpdateCurrentNumOfTroop();
    // Counted once after the refresh, because both the reinforcement offer and the next enemy base
    // depend on it. Both also use mDraw, so swapping them would change which draw serves which.
    const int army = mPlayerCommander ? mPlayerCommander->GetTotalAliveTroop() : 0;
    if (InfinityRules::OffersReinforcement(*mConfig, level, army, mDraw))
        call_after(&InfinityGameMng::ShowReinforcement, mConfig->reinforceDelay);
    mNumOfEnemy = InfinityRules::NextEnemyBase(*mConfig, level, army, mDraw);
    ShowLevelTexts();
}

void InfinityGameMng::ShowReinforcement() {
    // Too late once the level has begun: the battle button takes the offer away.
    if (mPhase != Phase::BetweenLevels) return;
    if (mPlayerTroopMng) mPlayerTroopMng->ShowReinforcement();
}

void InfinityGameMng::RestartInfinityBattle() {
    StopGenerator();
    // Both delayed calls belong to the old run. A chest menu opening later would end the new run's
    // level as a win.
    cancel_call(&InfinityGameMng::ShowReinforcement);
    cancel_call(&InfinityGameMng::OpenChestMenu);
    if (mChest) mChest->destroy();
    mChest.reset();
    SetActive(mFailMenu, false);
    if (mVictoryMenu) mVictoryMenu->Hide();
    for (const char* tag : {VIRUS_TAG, CELL_TAG})
        for (engine::Entity* e : engine().find_all_with_tag(tag))
            if (e->get_component<CharacterBehavior>()) e->destroy();
    // Comes before the texts and the enemy draw below, as both read the level from the roster.
    if (mPlayerTroopMng) mPlayerTroopMng->RestartInfinityBattle();
    mPhase = Phase::BetweenLevels;
    mSpeedValue = 0.f;
    SetText(mLvlTxt, "Level " + std::to_string(CurrentLevel()));
    SetText(mBattlTxt, "Battle: " + std::to_string(CurrentLevel()));
    for (TheCommanderCtrl* c : {mPlayerCommander.get(), mEnemyCommander.get()})
        if (c) {
            c->RestartBattle();
            c->ResetTotalTroopUI();
        }
    // The run starts over: level 1's enemies, not those of the level that was lost.
    mNumOfEnemy = InfinityRules::FirstEnemyBase(*mConfig, CurrentLevel(), mDraw);
    SetActive(mGameplayUI, false);
    ResetBonusTexts();
    SetHighlight(-1);
    ShowLevelTexts();
}

void InfinityGameMng::LoadMainGameScene() {
    AnalyticsMng::Instance().LogEvent("InfinityQuitSeason", "InfinityLvl", CurrentLevel());
    GameFeatures::DailyMissionSystem::Instance().SaveData();
    StopGenerator();
    SetActive(mLoadingScreen, true);
    if (BgMusicMng* music = BgMusicMng::Instance()) music->PlayBattleSound(false);
    // The player may leave from the pause menu, where time stands still; without this the clock
    // would stay stopped.
    engine().clock().set_time_scale(1.f);
    start_routine(TrackLoading());
}

engine::Routine InfinityGameMng::TrackLoading() {
    // Gives the loading screen a frame to appear before the load begins.
    co_await engine::next_frame();
    if (!engine().scenes().has_scene(MAIN_SCENE)) co_return;
    const std::shared_ptr<engine::AsyncLoad> op = engine().scenes().load_async(MAIN_SCENE);
    bool first = true;
    // Polls once a frame until the load reports done. The progress is logged on the first pass
    // only, while the slider is moved on each one.
    while (op && !op->done) {
        if (first) engine::log::debug("Pro :", op->progress);
        first = false;
        if (mLoadingSlider) mLoadingSlider->set_value(op->progress);
        co_await engine::next_frame();
    }
}
