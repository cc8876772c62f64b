/*
 * Connects the battle scene's buttons, texts and popups to the battlefield manager, the two
 * commanders and the player's profile. on_start registers callbacks, StartBattle begins the fight
 * and its clock, and OnGameEnded turns the commanders' death counts into stars and rewards, which
 * OnPlayerClaimReward pays out before BackToHome leaves the scene. Skills check a cooldown on
 * their button, then act at once, through a delayed call or through a routine. Those calls and
 * routines belong to this object, so RestartBattle has to cancel them and undo by hand what they
 * would have undone.
 */
#include "game/battle/GamePlay.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FrameCounter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Ui.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleResultCtrl.h"
#include "game/battle/BattlefieldMng.h"
#include "game/battle/BoosterItemCtrl.h"
#include "game/battle/BoosterSystemCtrl.h"
#include "game/battle/CountDownBtnCtrl.h"
#include "game/battle/GamePlayUICtrl.h"
#include "game/battle/VFXRangeTest.h"
#include "game/battle/units/BattlePhysics.h"
#include "game/battle/units/BattleTrace.h"
#include "game/battle/units/BossBehavior.h"
#include "game/battle/units/CharSpawner.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/RewardConfig.h"
#include "game/data/eITEM_ID.h"
#include "game/features/DailyMissionSystem.h"
#include "game/services/AdsMng.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/BgMusicMng.h"
#include "game/services/SoundMng.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
void SetActive(const engine::Ref<engine::Entity>& e, bool on) {
    if (e) e->set_active(on);
}

// Looks the commander up by name at each use and gives null when the entity or its component is
// absent, so callers test the result.
TheCommanderCtrl* FindCommander(engine::Engine& eng, const char* name) {
    engine::Entity* e = eng.find(name);
    return e ? e->get_component<TheCommanderCtrl>() : nullptr;
}

void Mission(GameFeatures::eDailyMissionType type) { GameFeatures::DailyMissionSystem::Instance().UpdateMissionProcess(type, 1); }

engine::Entity* Child(engine::Entity& parent, const char* name) {
    engine::Transform* t = parent.transform().find(name);
    return t ? &t->entity() : nullptr;
}

// The Ref lets the entity be destroyed by someone else during the wait; the test then finds it
// empty and nothing is destroyed twice.
engine::Routine DestroyAfter(engine::Ref<engine::Entity> e, float seconds) {
    co_await engine::seconds(seconds);
    if (e) e->destroy();
}
}  // namespace

// --- pure rules

int GamePlay::ComputeStars(int troopsLost, int enemiesKilled) {
    // No kill gives a ratio that is not a finite number; both comparisons fail and 1 star remains.
    const double r = enemiesKilled == 0 ? std::nan("") : static_cast<double>(troopsLost) / enemiesKilled;
    // Both limits are exclusive. With 20 kills, 3 losses give 0.15 and 3 stars, 4 losses give 0.2
    // and 2 stars, and 13 losses give 0.65 and 1 star.
    if (r < 0.2) return 3;
    if (r < 0.65) return 2;
    return 1;
}

// Each tenth stage pays double its number: stage 7 gives 7, stage 20 gives 40.
int GamePlay::FirstWinCash(int stageId) { return stageId % 10 == 0 ? stageId * 2 : stageId; }

std::string GamePlay::BonusText(float value, bool isPersen) {
    char buf[32];
    // to_chars writes the shortest text that reads back as the same float, so 20 becomes "+20%"
    // and 12.5 becomes "+12.5%", without the trailing zeros of std::to_string, which serves just
    // as the fallback.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string s = ec == std::errc() ? std::string(buf, end) : std::to_string(value);
    return "+" + s + (isPersen ? "%" : "");
}

int GamePlay::FrozenDamage(float distance, float radius) {
    // Guards the division below. For a radius of 10, a distance of 0 gives 1000, 5 gives 1500 and
    // 10 gives 2000.
    if (radius <= 0.f) return 1000;
    return static_cast<int>(distance / radius * 1000.f) + 1000;
}

// Adds the formation's bonus and the booster's into one set of numbers for the panel. Either may
// be absent, and with neither the defaults of StatBonus are shown.
GamePlay::StatBonus GamePlay::PanelBonus(const FormAttribute* form, const std::optional<TroopBoost>& booster) {
    StatBonus b;
    if (form) {
        b.atk = static_cast<float>(form->mAtkBonus);
        b.def = static_cast<float>(form->mDefBonus);
        b.atkSpd = static_cast<float>(form->mAtkSpdBonus);
        b.range = form->mAtkRangeBonus;
    }
    if (booster) {
        // Whole percents, as the booster's card shows them.
        const float pct = std::round(booster->value * 100.f);
        // The booster kinds with no line on the panel are listed without an effect, so they change
        // nothing that is shown. A value of 0.15 adds 15 to a percent line.
        switch (booster->type) {
            case BOOST_ATK:
                b.atk += pct;
                break;
            case BOOST_DEF:
                b.def += pct;
                break;
            case BOOST_ATK_SPD:
                b.atkSpd += pct;
                break;
            case BOOST_ARCHER_RANGE:
                // Range is shown as a plain amount, so the raw value is added and not the percent.
                b.range += booster->value;
                break;
            case BOOST_MOVE_SPD:
            case BOOST_ARCHER_ATK:
            case BOOST_NONE:
                break;
        }
    }
    return b;
}

std::string GamePlay::TroopsLostText(int lost) { return "Troops lost: " + std::to_string(lost); }

std::string GamePlay::EnemiesKilledText(int killed) { return "Enemies killed: " + std::to_string(killed); }

std::string GamePlay::BattleTimeText(double seconds) {
    // Fractions are cut, not rounded, and a negative time counts as 0: 125.9 seconds become 125
    // and read "2:05".
    const long total = seconds > 0.0 ? static_cast<long>(seconds) : 0L;
    const long s = total % 60;
    return "Battle time: " + std::to_string(total / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

double GamePlay::BattleSeconds() const {
    // A negative time stamp means "not set". Without a start there is no duration; with a start
    // but no end, the battle is still running and is measured up to now.
    if (mBattleStart < 0.0) return 0.0;
    const double end = mBattleEnd >= 0.0 ? mBattleEnd : engine().clock().time();
    return std::max(0.0, end - mBattleStart);
}

// The cooldown sits in one of two places: on the button itself for the right panel, or on its
// first child for the hero skills. A caller passing the wrong flag gets null or another component,
// and the skills treat null as not usable.
CountDownBtnCtrl* GamePlay::Counter(const engine::Ref<engine::Entity>& button, bool onFirstChild) {
    if (!button) return nullptr;
    if (!onFirstChild) return button->get_component<CountDownBtnCtrl>();
    if (button->transform().child_count() == 0) return nullptr;
    return button->transform().child(0)->entity().get_component<CountDownBtnCtrl>();
}

// --- scene start

void GamePlay::on_start() {
    const int w = engine().screen_size().x;
    // Interface units per screen pixel for a layout 1080 wide: a 540 pixel screen gives 2. A width
    // of 0 falls back to 1 to avoid the division.
    mScaleWidth = w > 0 ? 1080.f / static_cast<float>(w) : 1.f;
    if (engine::Entity* sp = engine().find("SoundPlayer")) mSoundMng = sp->get_component<SoundMng>();
    if (!mBattleMng)
        if (engine::Entity* m = engine().find("BattlefieldMng")) mBattleMng = m->get_component<BattlefieldMng>();
    ListenToTheBattle();
    // Only a battle scene has spawner places; a controller on a bare unit-test field just carries
    // the values the spawners read.
    if (mBattleMng && engine().find_any("SpawnerPosSetup")) {
        mBattleMng->InitEnemySpawner();
        const auto& portals = mBattleMng->GetPlayerSpawners();
        // The tutorial buttons drive the first portal in the list; with no portals they are left
        // without listeners.
        if (!portals.empty()) SetupFunctionForTut(portals.front().get());
    }
    mFormBonus.reset();
    RefreshBonusPanel();
    SetActive(mGameplayUI, false);
    Mission(GameFeatures::MISSION_BATTLE);
    ShowHeroSkills();
    // The lock starts from the profile's current battle. An unlock during the fight arrives later
    // through mOnSkillUnlocked.
    mTroopSpdUnlocked = TroopSpdSkillUnlockedFor(PlayerProfile::Instance().GetCurrentBattleID());
    ApplyTroopSpdLock();
}

// Built afresh at each call from the chosen booster and the speed flag, so the battlefield manager
// and the bonus panel read the same current state and no copy has to be kept in step.
TroopBuffs GamePlay::Buffs() const {
    TroopBuffs b;
    if (const BoosterItemCtrl* booster = mBattleBoost.get()) b.booster = TroopBoost{booster->mBoostType, booster->mBoostValue};
    b.attackSpeed = mIsActiveAtkSpd;
    return b;
}

void GamePlay::ListenToTheBattle() {
    // The callbacks below capture this Ref and not a bare pointer, since their holders may call
    // after this controller has been destroyed.
    engine::Ref<GamePlay> self(this);
    // The battlefield manager outlives the scene: each battle's controller hands it its own.
    if (BattlefieldMng* mng = mBattleMng.get()) {
        // An empty result tells the manager that there is no controller any more, which differs
        // from a controller with no buffs active.
        mng->mTroopBuffs = [self]() -> std::optional<TroopBuffs> {
            if (!self) return std::nullopt;
            return self->Buffs();
        };
        mng->mOnBattleEnded = [self](bool victory) {
            if (self) self->OnGameEnded(victory);
        };
        mng->mOnSkillUnlocked = [self] {
            if (self) self->UnlockTroopSpdSkill();
        };
    }
    // The formation texts and the attack banner follow the player's attack order.
    if (TheCommanderCtrl* c = FindCommander(engine(), "TheCommander"))
        c->mOnAttackOrder.add([self] {
            if (self) self->PlayerDeactiveForm();
        });
    if (engine::Entity* bs = engine().find_any("BoosterSystem"))
        if (auto* sys = bs->get_component<BoosterSystemCtrl>())
            sys->mOnBoosterChosen.add([self](BoosterItemCtrl& item) {
                if (self) self->SetBooster(&item);
            });
    if (BattleResultCtrl* result = mBattleResultPopup.get()) {
        // The doubling is just remembered here. OnPlayerClaimReward applies it, so it has to
        // arrive before the claim.
        result->mOnRewardDoubled.add([self] {
            if (self) self->X_RewardValue = 2;
        });
        result->mOnClaim.add([self] {
            if (self) self->OnPlayerClaimReward();
        });
    }
}

void GamePlay::ShowHeroSkills() {
    // Hero 0 has the knight's pair and hero 1 the mage's; any other number hides all four buttons.
    const int hero = PlayerProfile::Instance().GetCurrentHero();
    SetActive(mMageSkillLighning, hero == 1);
    SetActive(mMageSkillFrozen, hero == 1);
    SetActive(mKnightSkill_01, hero == 0);
    SetActive(mKnightSkill_02, hero == 0);
}

void GamePlay::TurnOnObstacle() {
    const int id = mBattleMng ? mBattleMng->GetLevelID() : 0;
    // Obstacles begin with stage 21, and the last digit picks the child: stage 34 turns on child
    // 4, stage 40 child 0. A digit beyond the children turns on nothing.
    if (id <= 20 || !mListObstacles) return;
    const int k = id % 10;
    if (k < mListObstacles->transform().child_count()) mListObstacles->transform().child(k)->entity().set_active(true);
}

// --- the fight

void GamePlay::StartBattle() {
    const int stage = mBattleMng ? mBattleMng->GetLevelID() : 0;
    struct Reach {
        int stage;
        const char* event;
        const char* param;
    };
    static constexpr Reach kReach[] = {
        {2, "UserReachPoint_2", "Lvl"},     {3, "UserReachPoint_3", "Lvl"},     {4, "UserReachPoint_4", "Lvl10"},
        {6, "UserReachPoint_6", "Lvl10"},   {8, "UserReachPoint_8", "Lvl10"},   {10, "UserReachPoint_10", "Lvl10"},
        {15, "UserReachPoint_15", "Lvl10"}, {20, "UserReachPoint_20", "Lvl10"}, {30, "UserReachPoint_30", "Lvl10"},
        {50, "UserReachPoint_50", "Lvl10"},
    };
    // A stage in the table is reported on its first start. The saved key is set before the event
    // is sent, so later starts of the same stage skip it.
    for (const Reach& r : kReach) {
        if (r.stage != stage) continue;
        const std::string key = GlobalDefine::FirstLvlKey(stage);
        if (engine::prefs().get_int(key, 0) != 0) continue;
        engine::prefs().set_int(key, 1);
        AnalyticsMng::Instance().LogEvent(r.event, r.param, 1);
    }
    BattleTrace::Emit("battle_start", {{"stage", stage}});
    // The clock for the defeat screen runs from here; -1 marks the end as open until tick or
    // OnGameEnded fills it in.
    mBattleStart = engine().clock().time();
    mBattleEnd = -1.0;
    if (mGPUICtrl) mGPUICtrl->OnBattleStart();
    if (mBattleMng) mBattleMng->StarBattle();
    SetActive(mBattleBtn, false);
    SetActive(mGameplayUI, true);
    if (mLevelTxt) mLevelTxt->set_text("Lvl " + std::to_string(stage));
    if (BgMusicMng* music = BgMusicMng::Instance()) music->PlayBattleSound(true);
    if (mBottomLayer) {
        const ArmyProfile& army = PlayerProfile::Instance().GetArmyProfile();
        auto& bar = mBottomLayer->transform();
        // Child 0 of the bar is the attack button, so the formations start at child 1 and child i
        // stands for formation i - 1. A formation the army does not own is covered and its button
        // disabled.
        for (int i = 1; i < bar.child_count(); ++i) {
            engine::Entity& btn = bar.child(i)->entity();
            const bool owned = army.GetFormDefineById(i - 1) != nullptr;
            if (engine::Entity* cover = Child(btn, "Panel")) cover->set_active(!owned);
            if (auto* b = btn.get_component<engine::ui::Button>()) b->set_interactable(owned);
        }
    }
}

void GamePlay::ShowDefendForm() {
    if (mDefendFormMenu) mDefendFormMenu->set_active(!mDefendFormMenu->active_self());
}

void GamePlay::HideDefendForm() { SetActive(mDefendFormMenu, false); }

// Lights one child of the bar and puts out the others, so a single call moves the highlight. An
// index that matches no child leaves them all dark.
void GamePlay::SetHighlight(int child) {
    if (!mBottomLayer) return;
    auto& bar = mBottomLayer->transform();
    for (int i = 0; i < bar.child_count(); ++i)
        if (engine::Entity* h = Child(bar.child(i)->entity(), "highlight")) h->set_active(i == child);
}

void GamePlay::ActiveDefend(int id) {
    if (TheCommanderCtrl* c = FindCommander(engine(), "TheCommander")) c->ActiveFrom(id);
    // The commander gets its order first; PlayerActiveForm then handles just the bonus texts and
    // the banner, and does nothing for a formation the profile does not own.
    PlayerActiveForm(id);
    if (mSoundMng) mSoundMng->PlaySound(SOUND_DEF_HORN);
    SetHighlight(id + 1);
}

void GamePlay::ActiveAtack() {
    if (mSoundMng) mSoundMng->PlaySound(SOUND_ATK_HORN);
    // The commander's attack order tells this controller back (PlayerDeactiveForm).
    if (TheCommanderCtrl* c = FindCommander(engine(), "TheCommander")) c->CommandAtk();
    SetHighlight(0);
}

void GamePlay::SetBonusText(engine::ui::Text* label, float value, bool isPersen) {
    if (!label) return;
    label->set_text(BonusText(value, isPersen));
    // A real bonus is shown in red, zero in white.
    label->set_color(value > 0.f ? glm::vec4(1.f, 0.f, 0.f, 1.f) : glm::vec4(1.f));
}

// The bonus depends on the level the player owns. When the formation, its configuration or that
// level is missing, the method leaves early, and the panel keeps its previous numbers with no
// banner.
void GamePlay::PlayerActiveForm(int formId) {
    const FormDefine* owned = PlayerProfile::Instance().GetArmyProfile().GetFormDefineById(formId);
    if (!owned) return;
    const FormConfig* cfg = ArmyConfig::Instance().GetFormConfigById(formId);
    const FormAttribute* a = cfg ? cfg->GetAttributeByLevel(owned->FormLevel) : nullptr;
    if (!a) return;
    mFormBonus = *a;
    RefreshBonusPanel();
    ShowBanner(mCmdAssemble, FORM_UP_TEXT);
}

// Runs from the commander's attack order and not from the button, so an order given elsewhere
// clears the formation bonus as well.
void GamePlay::PlayerDeactiveForm() {
    mFormBonus.reset();
    RefreshBonusPanel();
    ShowBanner(mCmdAtk, ATTACK_TEXT);
}

void GamePlay::RefreshBonusPanel() {
    // The whole panel is computed again from mFormBonus and the booster, so whoever changes either
    // of them must call this afterwards.
    const StatBonus b = PanelBonus(mFormBonus ? &*mFormBonus : nullptr, Buffs().booster);
    SetBonusText(mHPBonus.get(), b.hp, true);
    SetBonusText(mAtkBonus.get(), b.atk, true);
    SetBonusText(mDefBonus.get(), b.def, true);
    SetBonusText(mAtkSpdBonus.get(), b.atkSpd, true);
    SetBonusText(mAtkRangeBonus.get(), b.range, false);
}

void GamePlay::ShowBanner(const std::string& templ, const std::string& text) {
    if (!mMainUI) return;
    engine::Entity* banner = nullptr;
    // Uses the named template when the engine has it and otherwise builds a headline, so a banner
    // appears in both cases as long as there is a main interface to hang it on.
    if (engine().has_template(templ)) {
        banner = engine().instantiate(templ, glm::vec3(0.f), std::nullopt, &mMainUI->transform());
    } else {
        // The scene brings no banner template: a plain headline across the upper field.
        engine().build([&] {
            namespace ui = engine::ui;
            banner = ui::make_node(engine(), "Banner", &mMainUI->transform(),
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000.f, 140.f}, {0.f, 420.f}});
            auto* t = banner->add_component<ui::Text>("", 84.f);
            t->alignment = ui::TextAnchor::MiddleCenter;
            t->color = {1.f, 0.86f, 0.3f, 1.f};
        });
    }
    if (!text.empty())
        if (auto* t = banner->get_component_in_children<engine::ui::Text>(true)) t->set_text(text);
    // Two skills fired within a second would print their banners over each other: each new one
    // takes the next line under those still showing.
    std::erase_if(mBanners, [](const engine::Ref<engine::Entity>& b) { return !b || b->is_destroying(); });
    if (auto* rt = engine::ui::RectTransform::of(*banner); rt && !mBanners.empty()) {
        // The built headline is 140 high, so a line is 150: the first banner stands at 420, the
        // next at 270 and a third at 120. The minimum of 100 keeps very flat templates apart.
        const float line = std::max(rt->size_delta().y, 100.f) + 10.f;
        rt->set_anchored_position(rt->anchored_position() - glm::vec2(0.f, line * static_cast<float>(mBanners.size())));
    }
    mBanners.emplace_back(banner);
    // The banner's removal hangs on this routine. Stopping the routines therefore leaves banners
    // standing until ClearBanners destroys them.
    start_routine(DestroyAfter(banner, BANNER_TIME));
}

void GamePlay::ClearBanners() {
    for (const engine::Ref<engine::Entity>& b : mBanners)
        if (b) b->destroy();
    mBanners.clear();
}

void GamePlay::SetBooster(BoosterItemCtrl* b) {
    mBattleBoost = b;
    RefreshBonusPanel();
}

// Lets the two tutorial buttons act on the given spawner: the first toggles its troop selection,
// the second picks troop 0. The spawner is held as a Ref and tested at each click, as it may be
// gone by then.
void GamePlay::SetupFunctionForTut(CharSpawner* charSpawner) {
    engine::Ref<CharSpawner> s = charSpawner;
    if (TutorialStep1)
        TutorialStep1->on_click.add([s] {
            if (s) s->TroopSelectedStatusChange();
        });
    if (TutorialStep2)
        TutorialStep2->on_click.add([s] {
            if (s) s->OnPlayerTroopChange(0);
        });
}

// Reaches the characters of both sides that are in the field at the moment of the call.
void GamePlay::OnSoundSettingChange(float volume) {
    for (const char* tag : {CELL_TAG, VIRUS_TAG})
        for (engine::Entity* e : engine().find_all_with_tag(tag))
            if (auto* c = e->get_component<CharacterBehavior>()) c->SetSoundVolume(volume);
}

// --- restart, pause, leaving

void GamePlay::ResetSkillCounters() {
    // The flag has to match the one used when the skill is fired: false for the right panel, true
    // for the hero skills. Otherwise a different component, or none, would be reset.
    for (auto* c : {Counter(mRightPanelBtn_01, false), Counter(mRightPanelBtn_02, false)})
        if (c) c->ResetCounter();
    const int hero = PlayerProfile::Instance().GetCurrentHero();
    if (hero == 0)
        for (auto* c : {Counter(mKnightSkill_01, true), Counter(mKnightSkill_02, true)})
            if (c) c->ResetCounter();
    if (hero == 1)
        for (auto* c : {Counter(mMageSkillLighning, true), Counter(mMageSkillFrozen, true)})
            if (c) c->ResetCounter();
}

// Brings the scene back to the state before the battle button was pressed. The booster and
// formation are cleared before the panel is refreshed, and pending calls are cancelled before
// their effects are undone.
void GamePlay::RestartBattle() {
    if (mBattleMng) mBattleMng->RestartBattle();
    SetActive(mBattleBtn, true);
    SetActive(mGameplayUI, false);
    ResetSkillCounters();
    for (const char* name : {"TheCommander", "EnemyCommander"})
        if (TheCommanderCtrl* c = FindCommander(engine(), name)) c->RestartBattle();
    if (engine::Entity* bs = engine().find_any("BoosterSystem"))
        if (auto* sys = bs->get_component<BoosterSystemCtrl>()) sys->RestartGame();
    mBattleBoost.reset();
    mFormBonus.reset();
    RefreshBonusPanel();
    mBattleStart = mBattleEnd = -1.0;
    if (mBattleMng) mBattleMng->ClearBattle();
    cancel_all_calls();
    // Also stops lightning and frost strikes still waiting for their delay, which would otherwise
    // hit in the new battle.
    stop_all_routines();
    ClearBanners();
    // The delayed call that ends the speed boost has just been cancelled, so the boost must be
    // ended here or it would stay on for good.
    if (mIsActiveAtkSpd) DeactiveAtkSpd();
    // Drops an aim in progress; tick would otherwise cast the spell at the next release of the
    // pointer.
    mMageSkillChoosen = 0;
    SetActive(mSkillTargetObj, false);
}

void GamePlay::PauseGame() {
    if (mBattleMng) mBattleMng->PauseGame();
}

void GamePlay::ResumeGame() {
    if (mBattleMng) mBattleMng->ResumeGame();
}

void GamePlay::BackToHome() {
    GameFeatures::DailyMissionSystem::Instance().SaveData();
    if (auto* ads = GameFeatures::AdsMng::Instance()) {
        ads->InCreaseGameSession();
        if (ads->GetGameSessionCount() >= AnalyticsMng::Instance().mNumOflvlShowAds) ads->ReSetGameSession();
    }
    // The outcome is recorded before PlayerGiveup, so it describes the stage as it stood when the
    // player left. Leaving before the end counts as no victory and gives 0 stars.
    BattleOutcome outcome;
    outcome.stage = mBattleMng ? mBattleMng->GetLevelID() : 0;
    outcome.victory = mBattleMng && mBattleMng->IsStageEnded() && mBattleMng->IsPlayerWin();
    outcome.stars = outcome.victory ? mCurrentBtlStar : 0;
    if (mBattleMng) mBattleMng->PlayerGiveup();
    SetActive(mLoadingScreen, true);
    if (BgMusicMng* music = BgMusicMng::Instance()) music->PlayBattleSound(false);
    // Keeps a time scale changed during the battle from carrying over into the next scene.
    engine::Time::set_time_scale(1.f);
    // Without a "MainGame" scene nothing is loaded, but listeners of mOnBattleLeft are still told
    // the outcome.
    if (engine().scenes().has_scene("MainGame")) start_routine(TrackLoading(engine().scenes().load_async("MainGame")));
    BattleEvents::Of(engine()).mOnBattleLeft.invoke(outcome);
}

engine::Routine GamePlay::TrackLoading(std::shared_ptr<engine::AsyncLoad> op) {
    co_await engine::next_frame();
    // Copies the loading progress to the slider once per frame. The routine shares ownership of
    // the operation, so it stays valid until the loop ends.
    while (op && !op->done) {
        if (mLoadingSlider)
            if (auto* s = mLoadingSlider->get_component<engine::ui::Slider>()) s->set_value(op->progress);
        co_await engine::next_frame();
    }
}

// --- the end

void GamePlay::OnGameEnded(bool isVictory) {
    TheCommanderCtrl* player = FindCommander(engine(), "TheCommander");
    TheCommanderCtrl* enemy = FindCommander(engine(), "EnemyCommander");
    // Each commander counts its own dead, so the player's losses come from one and the kills from
    // the other. Both are read before ClearBattle at the end of this method.
    const int lost = player ? player->mTotalTroopDead : 0;
    const int killed = enemy ? enemy->mTotalTroopDead : 0;
    // tick may already have noted the end; that earlier time is kept.
    if (mBattleEnd < 0.0 && mBattleStart >= 0.0) mBattleEnd = engine().clock().time();
    if (!isVictory) SetDefeatInfo(lost, killed, BattleSeconds());
    if (isVictory) {
        const int stage = mBattleMng ? mBattleMng->GetLevelID() : 0;
        const BattleConfig* cfg = BattleConfigMng::Instance().GetBattleById(stage);
        const RewardConfig reward = cfg ? cfg->GetReward() : RewardConfig{};
        if (mBattleResultPopup) mBattleResultPopup->SetDetailInfo(cfg && cfg->HasBoss() ? 1 : 0, killed, lost);
        PlayerProfile& profile = PlayerProfile::Instance();
        // Tells a first win from a repeat, which pays no extra cash. It must stay ahead of
        // WinBattle below, which records this very win.
        if (profile.GetBattleSaveByID(stage)) {
            mGameSessionRewardCash = 0;
            if (mBattleResultPopup) mBattleResultPopup->InitReward(reward, 0);
        } else {
            mGameSessionRewardCash = FirstWinCash(stage);
            if (mBattleResultPopup) mBattleResultPopup->InitReward(reward, mGameSessionRewardCash);
        }
        PlayerProfile::Instance().SaveProfile();
        const int stars = ComputeStars(lost, killed);
        if (mBattleResultPopup) mBattleResultPopup->SetStar(stars);
        // Remembered for BackToHome, which reports the stars after the popup is closed.
        mCurrentBtlStar = stars;
        PlayerProfile::Instance().WinBattle(stage, stars);
        PlayerProfile::Instance().SaveProfile();
    }
    BattleTrace::Emit("stage_end", {{"victory", isVictory}, {"stars", isVictory ? mCurrentBtlStar : 0}});
    if (mBattleMng) mBattleMng->ClearBattle();
}

void GamePlay::OnPlayerClaimReward() {
    const int stage = mBattleMng ? mBattleMng->GetLevelID() : 0;
    PlayerProfile& profile = PlayerProfile::Instance();
    Inventory& inv = profile.GetInventoryProfile();
    // Items are paid through ShownAmount, then multiplied: an amount of 50 with a doubled reward
    // adds 100. The first-win cash below is doubled the same way.
    if (const BattleConfig* cfg = BattleConfigMng::Instance().GetBattleById(stage))
        for (const auto& [item, base] : cfg->GetReward().GetRewards())
            inv.AddItem(item, X_RewardValue * RewardConfig::ShownAmount(item, base));
    if (mGameSessionRewardCash > 0) inv.AddItem(ITEM_CASH, X_RewardValue * mGameSessionRewardCash);
    // Saved before BackToHome, so the payout is stored by the time the scene changes.
    profile.SaveProfile();
    // A doubled reward never carries over to the next battle.
    X_RewardValue = 1;
    mGameSessionRewardCash = 0;
    BackToHome();
}

void GamePlay::SetDefeatInfo(int lost, int killed, double seconds) {
    if (mDefeatLostTxt) mDefeatLostTxt->set_text(TroopsLostText(lost));
    if (mDefeatKilledTxt) mDefeatKilledTxt->set_text(EnemiesKilledText(killed));
    if (mDefeatTimeTxt) mDefeatTimeTxt->set_text(BattleTimeText(seconds));
}

// --- skills

void GamePlay::UnlockTroopSpdSkill() {
    mTroopSpdUnlocked = true;
    ApplyTroopSpdLock();
}

void GamePlay::ApplyTroopSpdLock() {
    // Cover and button are set together from mTroopSpdUnlocked. ActiveATKSPDBoost checks the flag
    // again, so the lock does not depend on the button alone.
    if (!mTroopSpdSkill) return;
    if (engine::Entity* cover = Child(*mTroopSpdSkill, "LockPanel")) cover->set_active(!mTroopSpdUnlocked);
    if (auto* b = mTroopSpdSkill->get_component<engine::ui::Button>()) b->set_interactable(mTroopSpdUnlocked);
}

void GamePlay::OnUseKnightSkill(int id) {
    CountDownBtnCtrl* counter = Counter(id == 1 ? mKnightSkill_01 : mKnightSkill_02, true);
    // A missing cooldown counts as not ready. The check comes before the sound, the mission and
    // the effect, so a tap during the cooldown has no result.
    if (!counter || !counter->IsReady()) return;
    if (mSoundMng) mSoundMng->PlaySound(SOUND_ATK_SPD_BOOST);
    Mission(GameFeatures::MISSION_USE_SKILL);
    counter->StartCounter();
    BattleTrace::Emit("skill", {{"name", id == 1 ? "knight_troops" : "knight_shield"}});
    if (id == 1) {
        if (mBattleMng) mBattleMng->PlayerActiceKnightSkill_1(KNIGHT_BURST);
    } else {
        // The shield goes to the player's characters present now; the loop does not reach troops
        // that appear later.
        for (engine::Entity* e : engine().find_all_with_tag(CELL_TAG))
            if (auto* c = e->get_component<CharacterBehavior>()) c->ActiveIgnoreDamage();
    }
}

// Choosing only starts the aiming. The cooldown begins in OnUseMageSkill, so a cancelled aim costs
// nothing.
void GamePlay::OnChooseMageSkill(int id) {
    CountDownBtnCtrl* counter = Counter(id == 1 ? mMageSkillLighning : mMageSkillFrozen, true);
    if (!counter || !counter->IsReady()) return;
    mMageSkillChoosen = id;
    if (mSkillTargetObj) {
        mSkillTargetObj->set_active(true);
        // Places the marker at once; otherwise it would show at its old position until the next
        // tick.
        UpdateMageAim();
    }
}

void GamePlay::UpdateMageAim() {
    if (!mSkillTargetObj) return;
    const glm::vec2 finger = engine().input().pointer_position();
    auto* rt = mSkillTargetObj->get_component<engine::ui::RectTransform>();
    if (!rt) return;
    // The marker sits where the finger is, in interface units; the canvas knows its own scale
    // and its y-up origin, which the bare width ratio does not.
    if (engine::ui::Canvas* cv = rt->root_canvas())
        rt->transform().set_position(glm::vec3(cv->screen_to_canvas(finger), 0.f));
    else
        rt->set_anchored_position(finger * mScaleWidth);
}

void GamePlay::tick() {
    // The fight's end, for the defeat's time: the stage ends before its popup comes up.
    if (mBattleStart >= 0.0 && mBattleEnd < 0.0 && mBattleMng && mBattleMng->IsStageEnded()) mBattleEnd = engine().clock().time();
    // Aiming lasts while mMageSkillChoosen is not 0. The marker follows the pointer, and the
    // release either cancels or casts.
    if (mMageSkillChoosen != 0) {
        engine::Input& in = engine().input();
        UpdateMageAim();
        if (in.pointer_up()) {
            SetActive(mSkillTargetObj, false);
            const glm::vec2 lift = in.pointer_position();
            bool cancel = false;
            const engine::Ref<engine::Entity>& chosen = mMageSkillChoosen == 1 ? mMageSkillLighning : mMageSkillFrozen;
            auto* chosenRt = chosen ? chosen->get_component<engine::ui::RectTransform>() : nullptr;
            auto* sizeRt = mMageSkillLighning ? mMageSkillLighning->get_component<engine::ui::RectTransform>() : nullptr;
            if (chosenRt && sizeRt && chosenRt->root_canvas()) {
                const glm::vec2 size = sizeRt->screen_rect().size;
                // The cancel zone is centred on the chosen button but has the lightning button's
                // size for both spells. A centre of (200, 100) and a size of 120 by 120 start the
                // zone at (140, 40). Releasing inside it casts nothing.
                const engine::ui::UiRect zone{chosenRt->screen_rect().center() - size * 0.5f, size};
                cancel = zone.contains(lift);
            }
            if (!cancel)
                if (engine::Camera* cam = engine::Camera::main()) {
                    const engine::Ray ray = cam->screen_point_to_ray(lift);
                    // The ray tests the ground layer alone, so units in front of the ground do not
                    // catch it. A miss, or a hit on something not named "GroundObj", ends the aim
                    // without a cast and without starting the cooldown.
                    auto hit = engine().service<engine::PhysicsSystem>().raycast(ray, MAGE_RAY_LENGTH, mGroundLayer);
                    if (hit && hit->collider && hit->collider->entity().name() == "GroundObj")
                        OnUseMageSkill(hit->point + glm::vec3(0.f, MAGE_TARGET_RAISE, 0.f));
                }
            // Ends the aim whether the spell was cast, cancelled or missed.
            mMageSkillChoosen = 0;
        }
    }
    if (mFpsTxt) engine::ui::update_frame_counter(*mFpsTxt);
}

void GamePlay::OnUseMageSkill(glm::vec3 targetPos) {
    // Kept in a local because mMageSkillChoosen is reset at the end of this method, while the
    // choice is still needed for the effect, the damage and the cooldown.
    const bool lightning = mMageSkillChoosen == 1;
    const engine::Ref<engine::Entity>& vfx = lightning ? mMageLightningVFX : mMageFrozenVFX;
    if (vfx) {
        // The effect must be moved before the damage routine starts: the routine takes the spell's
        // centre from the effect's position.
        vfx->transform().set_position(targetPos);
        for (engine::Transform* c : vfx->transform().children())
            if (auto* fx = c->entity().get_component<engine::ParticleEffect>()) fx->play();
    }
    start_routine(lightning ? DoLightningDamage() : DoFrozenDamage());
    BattleTrace::Emit("skill", {{"name", lightning ? "mage_lightning" : "mage_frost"},
                                {"x", engine::json::from_float(targetPos.x)},
                                {"z", engine::json::from_float(targetPos.z)}});
    if (mSoundMng) mSoundMng->PlaySound(SOUND_ATK_SPD_BOOST);
    Mission(GameFeatures::MISSION_USE_SKILL);
    if (CountDownBtnCtrl* counter = Counter(lightning ? mMageSkillLighning : mMageSkillFrozen, true)) counter->StartCounter();
    mMageSkillChoosen = 0;
    SetActive(mSkillTargetObj, false);
}

engine::Routine GamePlay::DoLightningDamage() {
    co_await engine::seconds(LIGHTNING_FIRST);
    float radius = -1.f;
    for (int i = 0; i < LIGHTNING_STRIKES; ++i) {
        if (i > 0) co_await engine::seconds(LIGHTNING_INTERVAL);
        // The effect may have been destroyed during the wait, so it is tested after each one.
        if (!mMageLightningVFX) co_return;
        // The radius is read once, at the first strike, and -1 marks it as not read yet. Without a
        // VFXRangeTest it is 0.
        if (radius < 0.f) {
            auto* r = mMageLightningVFX->get_component<VFXRangeTest>();
            radius = r ? r->range : 0.f;
        }
        // Centre and targets are taken anew for each strike, so an enemy that walks in is hit by
        // the later strikes and one that leaves escapes them.
        const glm::vec3 centre = mMageLightningVFX->transform().position();
        for (engine::Entity* e : BattlePhysics::Of(engine()).OverlapSphere(centre, radius, mEnemyLayer))
            if (auto* c = e->get_component<CharacterBehavior>(); c && c->IsAlive())
                c->OnTakeDamage(LIGHTNING_DAMAGE, glm::vec3(0.f), false, 99);
    }
}

engine::Routine GamePlay::DoFrozenDamage() {
    co_await engine::seconds(FROST_DELAY);
    if (!mMageFrozenVFX) co_return;
    auto* r = mMageFrozenVFX->get_component<VFXRangeTest>();
    const float radius = r ? r->range : 0.f;
    const glm::vec3 centre = mMageFrozenVFX->transform().position();
    for (engine::Entity* e : BattlePhysics::Of(engine()).OverlapSphere(centre, radius, mEnemyLayer)) {
        auto* c = e->get_component<CharacterBehavior>();
        // Characters already dead are neither frozen nor hit again.
        if (!c || !c->IsAlive()) continue;
        c->ActiveFrozenEffect(FROST_TIME);
        const glm::vec3 pos = c->transform().position();
        const glm::vec3 toCentre = centre - pos;
        const float len = glm::length(toCentre);
        // The unit vector points from the character to the centre. One standing exactly there has
        // length 0, and dividing by it would give a direction that is not a number, so a zero
        // vector is passed.
        c->OnTakeDamage(FrozenDamage(len, radius), len > 0.f ? toCentre / len : glm::vec3(0.f), true, 99);
    }
}

void GamePlay::ActiveSpawnSpd() {
    CountDownBtnCtrl* counter = Counter(mRightPanelBtn_01, false);
    // The same order as the other skills: check the cooldown, restart it, then act. The manager
    // receives the duration and ends the boost itself, so no delayed call is needed here.
    if (!counter || !counter->IsReady()) return;
    if (mSoundMng) mSoundMng->PlaySound(SOUND_SPAWN_SPD_BOOST);
    Mission(GameFeatures::MISSION_USE_SKILL);
    ShowBanner(mCmdAtk, "SPAWN SPD +100%");
    counter->StartCounter();
    BattleTrace::Emit("skill", {{"name", "spawn_speed"}});
    if (mBattleMng) mBattleMng->PlayerActiveSpawnSpd(GlobalDefine::SKILL_SPAWN_SPD_DURATION);
}

void GamePlay::ActiveATKSPDBoost() {
    CountDownBtnCtrl* counter = Counter(mRightPanelBtn_02, false);
    // The boost must be unlocked and not already running; a second start would schedule a second
    // end and cut the later boost short.
    if (!mTroopSpdUnlocked || mIsActiveAtkSpd || !counter || !counter->IsReady()) return;
    if (mSoundMng) mSoundMng->PlaySound(SOUND_ATK_SPD_BOOST);
    Mission(GameFeatures::MISSION_USE_SKILL);
    counter->StartCounter();
    ShowBanner(mCmdAtk, "SPD +50%");
    BattleTrace::Emit("skill", {{"name", "attack_speed"}});
    // The flag reaches the spawners through Buffs(), while the loop below tells the troops already
    // in the field.
    mIsActiveAtkSpd = true;
    for (engine::Entity* e : engine().find_all_with_tag(CELL_TAG))
        if (auto* c = e->get_component<CharacterBehavior>()) c->ActiveAtkSpdBoost(true);
    call_after(&GamePlay::DeactiveAtkSpd, GlobalDefine::SKILL_SPD_DURATION);
}

// Called by the timer or by RestartBattle. The flag is cleared along with the boost on the living
// troops, so Buffs() stops reporting it at the same moment.
void GamePlay::DeactiveAtkSpd() {
    mIsActiveAtkSpd = false;
    for (engine::Entity* e : engine().find_all_with_tag(CELL_TAG))
        if (auto* c = e->get_component<CharacterBehavior>()) c->ActiveAtkSpdBoost(false);
}
