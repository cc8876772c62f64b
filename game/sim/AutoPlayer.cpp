/*
 * Decides on a timer what to press next and turns each decision into pointer events sent over the
 * following frames. While events are planned, tick only sends them and Think does not run, so one
 * gesture ends before the next is chosen. Think moves through the phases from booster to claim,
 * and a blocked button is usually tried again at the next decision. For a button press, TapPoint
 * first checks that the button itself would receive it; tutorial taps skip that check.
 */
#include "game/sim/AutoPlayer.h"

#include "game/battle/GamePlaySceneBuilder.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/BattleResultCtrl.h"
#include "game/battle/BattlefieldMng.h"
#include "game/battle/BoosterItemCtrl.h"
#include "game/battle/BoosterSystemCtrl.h"
#include "game/battle/CountDownBtnCtrl.h"
#include "game/battle/VFXRangeTest.h"
#include "game/battle/units/CharSpawner.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/CharacterType.h"
#include "game/features/TutMng.h"
#include "game/services/LocalAdsService.h"

#include <glm/geometric.hpp>
#include <vector>

namespace {

engine::Entity* Find(engine::Engine& e, const char* name) { return e.find(name); }

engine::Entity* Under(engine::Entity* root, const char* path) {
    if (!root) return nullptr;
    engine::Transform* t = root->transform().find(path);
    return t ? &t->entity() : nullptr;
}

bool Shown(engine::Entity* e) { return e && e->active_in_hierarchy(); }

CountDownBtnCtrl* Counter(engine::Entity* button) {
    if (!button) return nullptr;
    if (auto* c = button->get_component<CountDownBtnCtrl>()) return c;
    return button->get_component_in_children<CountDownBtnCtrl>();
}

// A button without a counter on itself or below it is never ready, even when it is visible.
bool Ready(engine::Entity* button) {
    CountDownBtnCtrl* c = Counter(button);
    return Shown(button) && c && c->IsReady();
}

std::vector<CharacterBehavior*> Living(engine::Engine& e, const char* tag) {
    std::vector<CharacterBehavior*> out;
    e.for_each_with_tag(tag, [&](engine::Entity* x) {
        if (auto* c = x->get_component<CharacterBehavior>(); c && c->IsAlive()) out.push_back(c);
    });
    return out;
}

}  // namespace

std::optional<glm::vec2> AutoPlayer::TapPoint(engine::Engine& e, engine::Entity& button) {
    if (!button.active_in_hierarchy()) return std::nullopt;
    auto* rt = engine::ui::RectTransform::of(button);
    if (!rt) return std::nullopt;
    // Only a Selectable that is present can refuse the tap; a button without one passes.
    if (auto* sel = button.get_component<engine::ui::Selectable>(); sel && !sel->is_interactable()) return std::nullopt;
    const glm::vec2 p = rt->screen_rect().center();
    const glm::vec2 screen = e.screen_size();
    // The far edges are exclusive: on a screen 1000 wide, x = 1000 is already outside.
    if (p.x < 0.f || p.y < 0.f || p.x >= screen.x || p.y >= screen.y) return std::nullopt;
    // Whatever is drawn on top there must be the button itself or a part of it.
    const engine::ui::RaycastHit hit = e.service<engine::ui::UiSystem>().raycast(p);
    if (!hit.graphic) return std::nullopt;
    // The topmost graphic is often a label or icon inside the button, so the walk goes up its
    // parents. Reaching the button accepts the point; running out of parents means something else
    // covers it.
    for (const engine::Transform* t = &hit.graphic->entity().transform(); t; t = t->parent())
        if (t == &button.transform()) return p;
    return std::nullopt;
}

void AutoPlayer::Send(const engine::PointerEvent& ev) {
    engine().input().queue(ev);
    // Input queued now is applied in the next frame, hence the plus one. A recording made with the
    // current count would replay a frame early.
    if (mOnEvent) mOnEvent(engine().clock().frame_count() + 1, ev);
}

bool AutoPlayer::Tap(engine::Entity* button) {
    // A button that was not found leaves LastBlocked unchanged; only one that exists but gives no
    // usable point is named there.
    if (!button) return false;
    const auto p = TapPoint(engine(), *button);
    if (!p) {
        mBlocked = button->name();
        return false;
    }
    TapAt(*p);
    return true;
}

void AutoPlayer::TapAt(glm::vec2 point) {
    using T = engine::PointerEvent::Type;
    // Down goes out on the next tick and Up one frame later, so press and release are never in the
    // same frame.
    mPlan.push_back({0, {T::Down, point, 0}});
    mPlan.push_back({1, {T::Up, point, 0}});
    mWait = 0;
    ++mTaps;
}

bool AutoPlayer::TapPath(const char* path) {
    std::string p(path);
    // Only the first slash splits: "A/B/C" finds A by name in the engine and then B/C below it.
    // Without a slash the whole string names the button itself.
    const auto slash = p.find('/');
    engine::Entity* root = Find(engine(), p.substr(0, slash).c_str());
    return Tap(slash == std::string::npos ? root : Under(root, p.substr(slash + 1).c_str()));
}

void AutoPlayer::tick() {
    if (!mPlan.empty()) {
        if (mWait > 0) {
            --mWait;
            return;
        }
        Send(mPlan.front().ev);
        mPlan.pop_front();
        // The tick that sends an event already counts as one frame, hence the minus one. With
        // afterFrames 2 the wait is 1: the next tick only counts down and the one after it sends.
        if (!mPlan.empty()) mWait = mPlan.front().afterFrames - 1;
        return;
    }
    // Real time: the world stands still while an advertisement plays, the player does not.
    const double now = engine().clock().real_time();
    // The start value -1 means no phase has been timed yet, so the booster timeout counts from the
    // first tick that gets here and not from time zero.
    if (mPhaseStart < 0.0) mPhaseStart = now;
    if (now < mNextThink) return;
    mNextThink = now + mThinkInterval;
    Think();
}

void AutoPlayer::Think() {
    engine::Engine& e = engine();
    const double now = e.clock().real_time();
    auto next = [&](Phase p) {
        mPhase = p;
        mPhaseStart = now;
    };
    // The first battle's tutorial covers the screen until it is followed: tap each highlighted
    // element (it chooses the booster and starts the fight itself), then play on from the fight.
    if (engine::Entity* tutObj = Find(e, "FistBattleTutorial"))
        if (auto* tut = tutObj->get_component<TutMng>(); tut && tut->mTutMenu && tut->mTutMenu->active_in_hierarchy()) {
            // A tap is planned only while the tap area accepts input and a target is known. Think
            // returns in both cases, so no phase acts while the tutorial menu is up.
            if (tut->mTapArea && tut->mTapArea->is_interactable())
                if (const auto target = tut->TargetScreenRect()) TapAt(target->center());
            // Later phases are left alone. The change happens once and restarts the phase clock,
            // so the 60 second limit of the fight counts from here.
            if (mPhase == Phase::Booster || mPhase == Phase::Start) next(Phase::Fight);
            return;
        }
    switch (mPhase) {
        case Phase::Booster: {
            engine::Entity* sys = Find(e, "BoosterSystem");
            auto* boosters = sys ? sys->get_component<BoosterSystemCtrl>() : nullptr;
            const auto items = boosters ? boosters->OfferedItems() : std::vector<BoosterItemCtrl*>{};
            // The free one is the low booster, offered first.
            for (BoosterItemCtrl* item : items)
                if (item->mBoostLevel == BOOST_LEVEL_LOW && Tap(&item->entity())) return next(Phase::Start);
            if (now - mPhaseStart > 3.0) next(Phase::Start);  // no booster on offer: start without one
            return;
        }
        case Phase::Start:
            if (TapPath("Button_Play")) next(Phase::Fight);
            return;
        case Phase::Fight: {
            BattlefieldMng* mng = BattlefieldMng::Instance();
            if (mng && mng->IsStageEnded()) return next(Phase::Result);
            const int mine = static_cast<int>(Living(e, CELL_TAG).size());
            const int theirs = static_cast<int>(Living(e, VIRUS_TAG).size());
            engine::Entity* bar = Find(e, "OrderBar");
            // mLastOrder starts at -100, so the first order of a battle does not have to wait for
            // an earlier one.
            const double sinceOrder = now - mLastOrder;
            const double fighting = now - mPhaseStart;
            // The time is noted only when the tap was planned; a blocked button does not delay the
            // next attempt.
            auto order = [&](engine::Entity* btn) {
                if (!Tap(btn)) return false;
                mLastOrder = now;
                return true;
            };
            // mFormed is never cleared, so this first gathering is tried in one decision only.
            // Regrouping after a bad attack is handled separately below.
            if (!mAttacking && !mFormed && sinceOrder > 2.0) {
                // Gather in the first formation the player owns.
                for (int f = 0; f < 4; ++f)
                    if (order(Under(bar, ("Btn_Form" + std::to_string(f)).c_str()))) {
                        mFormed = true;
                        return;
                    }
                mFormed = true;  // none owned: the troops simply fight where they stand
            }
            // Dead and null spawners both count as retired, and so does an empty list. Without a
            // battlefield manager the answer is false.
            const bool enemyRetired = mng && [&] {
                for (const auto& s : mng->GetEnemySpawners())
                    if (s && s->IsAlive()) return false;
                return true;
            }();
            // Against 10 enemies the attack needs 10 * 13 / 10 + 4 = 17 troops. Thirty troops are
            // enough against any number, equal numbers are enough once the spawners are gone, and
            // after 60 seconds it goes ahead regardless. mAttacking changes only if the tap was
            // planned, so a blocked button is tried again.
            if (!mAttacking && sinceOrder > 3.0 &&
                (mine >= theirs * 13 / 10 + 4 || mine >= 30 || (enemyRetired && mine >= theirs) || fighting > 60.0)) {
                if (order(Under(bar, "Btn_Attack"))) mAttacking = true;
                return;
            }
            // Falls back below five eighths of the enemy count: against 20 enemies, 12 troops
            // retreat (192 < 200) and 13 keep fighting (208). The eight seconds stop it from
            // switching back and forth, and with no spawner left alive the attack is carried
            // through.
            if (mAttacking && sinceOrder > 8.0 && mine >= 3 && mine * 16 < theirs * 10 && !enemyRetired) {
                for (int f = 0; f < 4; ++f)
                    if (order(Under(bar, ("Btn_Form" + std::to_string(f)).c_str()))) {
                        mAttacking = false;
                        return;
                    }
            }
            UseSkills(mine, theirs);
            return;
        }
        case Phase::Result: {
            if (engine::Entity* skill = Find(e, "SkillUnlock")) {
                // The phase stays as it is, because the result popup still has to be handled once
                // this one is closed.
                Tap(Under(skill, "Panel/OK"));
                return;
            }
            if (engine::Entity* defeat = Find(e, "BattleDefeatPopup")) {
                if (Tap(Under(defeat, "Panel/Home"))) next(Phase::Done);
                return;
            }
            engine::Entity* popup = Find(e, std::string(BattleResultCtrl::OBJECT_NAME).c_str());
            auto* result = popup ? popup->get_component<BattleResultCtrl>() : nullptr;
            if (!result || result->RevealStage() < 6) return;
            engine::Entity* ads = Find(e, "OveltaAds");
            auto* video = ads ? ads->get_component<LocalAdsService>() : nullptr;
            if (video && video->IsPlaying()) {
                // Moving the phase start along with the video makes the one second wait below
                // count from the end of the video, not from the tap.
                mPhaseStart = now;
                return;
            }
            if (mWatchAds && !mAdsTapped && result->mAdsBtn && Shown(result->mAdsBtn.get())) {
                // Storing the result of Tap means a blocked tap is not taken for a watched video
                // and is tried again.
                mAdsTapped = Tap(result->mAdsBtn.get());
                mPhaseStart = now;
                return;
            }
            // The doubling lands a moment after the video; give it a second.
            if (mAdsTapped && now - mPhaseStart < 1.0) return;
            // The second lookup runs only if the first tap failed, so at most one claim is
            // planned.
            if (Tap(Under(popup, "Buttons/ClaimBtn")) || TapPath("ClaimBtn")) next(Phase::Done);
            return;
        }
        case Phase::Done:
            return;
    }
}

// Plans at most one skill per decision, in the order of the tests. A skill that is not ready or
// whose tap is refused lets the next one have its turn.
bool AutoPlayer::UseSkills(int mine, int theirs) {
    engine::Engine& e = engine();
    if (Ready(Find(e, "Btn_SpawnSpd")) && Tap(Find(e, "Btn_SpawnSpd"))) return true;
    engine::Entity* atk = Find(e, "Btn_AtkSpd");
    // A button without a LockPanel counts as unlocked, because Shown is false for null.
    if (mAttacking && mine >= 5 && Ready(atk) && !Shown(Under(atk, "LockPanel")) && Tap(atk)) return true;
    if (Ready(Find(e, "Btn_Knight1")) && Tap(Find(e, "Btn_Knight1"))) return true;
    if (mAttacking && theirs >= 5 && Ready(Find(e, "Btn_Knight2")) && Tap(Find(e, "Btn_Knight2"))) return true;
    for (const char* mage : {"Btn_MageLightning", "Btn_MageFrozen"})
        if (Ready(Find(e, mage)) && AimMage(Find(e, mage))) return true;
    return false;
}

bool AutoPlayer::AimMage(engine::Entity* button) {
    engine::Engine& e = engine();
    const bool lightning = button->name() == "Btn_MageLightning";
    engine::Entity* vfx = Find(e, lightning ? "MageLightningVFX" : "MageFrozenVFX");
    auto* range = vfx ? vfx->get_component<VFXRangeTest>() : nullptr;
    // A missing effect object, a missing range component or a range of 0 or less falls back to a
    // radius of 3.
    const float r = range && range->range > 0.f ? range->range : 3.f;
    engine::Camera* cam = engine::Camera::main();
    const auto from = TapPoint(e, *button);
    if (!cam || !from) return false;
    // The thickest group of enemies that is on screen and not under the HUD.
    const auto enemies = Living(e, VIRUS_TAG);
    int best = 0;
    glm::vec2 target{0.f};
    const glm::vec2 screen = e.screen_size();
    auto& ui = e.service<engine::ui::UiSystem>();
    // Each enemy is tried as the centre of the strike, comparing every pair, so the cost grows
    // with the square of their number: 30 enemies take 900 distance checks.
    for (CharacterBehavior* a : enemies) {
        const glm::vec3 pa = a->transform().position();
        int n = 0;
        for (CharacterBehavior* b : enemies)
            if (glm::distance(pa, b->transform().position()) <= r) ++n;
        // Ties keep the earlier candidate. best is raised only after the screen and HUD tests
        // below, so a large group that cannot be aimed at does not hide a smaller one that can.
        if (n <= best) continue;
        const glm::vec3 s = cam->world_to_screen(pa);
        // A z of 0 or less lies behind the camera, where the projected x and y are no usable
        // target.
        if (s.z <= 0.f || s.x < 0.f || s.y < 0.f || s.x >= screen.x || s.y >= screen.y) continue;
        if (ui.is_point_over_ui({s.x, s.y})) continue;
        best = n;
        target = {s.x, s.y};
    }
    // The centre enemy counts itself, so this asks for at least two others within the radius.
    if (best < 3) return false;
    using T = engine::PointerEvent::Type;
    // A drag from the button to the target with a stop halfway. The events go out two frames
    // apart, the release six frames after the press, and the whole drag counts as one tap.
    mPlan.push_back({0, {T::Down, *from, 0}});
    mPlan.push_back({2, {T::Move, (*from + target) * 0.5f, 0}});
    mPlan.push_back({2, {T::Move, target, 0}});
    mPlan.push_back({2, {T::Up, target, 0}});
    mWait = 0;
    ++mTaps;
    return true;
}

std::unique_ptr<engine::Object> AutoPlayer::PlayEveryBattle(engine::Engine& e, bool watchAds,
                                                            std::function<void(std::int64_t, const engine::PointerEvent&)> onEvent) {
    auto token = std::make_unique<engine::Object>();
    e.scenes().on_loaded(*token, [&e, watchAds, onEvent = std::move(onEvent)](const std::string& scene) {
        if (scene != GamePlaySceneBuilder::SCENE) return;
        e.build([&] {
            auto* player = e.create("AutoPlayer")->add_component<AutoPlayer>();
            player->mWatchAds = watchAds;
            // Copied, not moved: the same listener serves every battle loaded later and needs the
            // callback again.
            player->mOnEvent = onEvent;
        });
    });
    return token;
}
