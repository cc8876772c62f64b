/*
 * Plays Infinity levels by queuing presses and releases on the engine's pointer input. Each tick
 * first sends what is left of the plan, one event at a time, and only an empty plan lets it decide
 * anything new, so two taps never interleave. Decisions follow the controller's phase: choosing
 * and rolling between levels, timing the attack in a fight, closing the chest and victory menus
 * after a win. The "tried" and "attacking" flags carry progress from one decision to the next and
 * are cleared as the levels go by. Once the outcome leaves Playing, ticks still finish the plan
 * but decide nothing more.
 */
#include "game/sim/InfinityAutoPlayer.h"

#include <glm/geometric.hpp>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/Selectable.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/CharacterType.h"
#include "game/data/ArmyConfig.h"
#include "game/features/TutMng.h"
#include "game/infinity/InfinityBattleChestMenu.h"
#include "game/infinity/InfinityGameMng.h"
#include "game/infinity/InfinityVictoryMenu.h"
#include "game/infinity/PlayerTroopMng.h"
#include "game/services/AdsMng.h"
#include "game/services/LocalAdsService.h"
#include "game/sim/AutoPlayer.h"

namespace {
bool Shown(const engine::Entity* e) { return e && e->active_in_hierarchy(); }

// A missing root gives null just as a missing path does, so the result can go straight to Tap,
// which turns null into "not tapped".
engine::Entity* Under(engine::Entity* root, const char* path) {
    if (!root) return nullptr;
    engine::Transform* t = root->transform().find_deep(path);
    return t ? &t->entity() : nullptr;
}

InfinityGameMng* Controller(engine::Engine& e) {
    engine::Entity* parent = e.find(InfinityGameMng::PARENT_NAME);
    engine::Transform* t = parent ? parent->transform().find(InfinityGameMng::OBJECT_NAME) : nullptr;
    return t ? t->entity().get_component<InfinityGameMng>() : nullptr;
}

// What a troop is worth in a fight, roughly: its hit points times its damage a second.
double Worth(int troopId, int level) {
    const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(troopId);
    const TroopAttribute* a = cfg ? cfg->GetConfigBylevel(level) : nullptr;
    // A troop or level without a config is worth 0, so a rolled group of that kind loses to any
    // baseline above 0.
    if (!a) return 0.0;
    return static_cast<double>(a->mHp) * static_cast<double>(a->mAtk) * static_cast<double>(a->mAtkSpd);
}
}  // namespace

// The listener holds the engine by reference, so the engine has to outlive the token's use. Each
// matching load creates a new player with its counters at zero.
std::unique_ptr<engine::Object> InfinityAutoPlayer::PlayEveryRun(engine::Engine& e, int levels) {
    auto token = std::make_unique<engine::Object>();
    e.scenes().on_loaded(*token, [&e, levels](const std::string& scene) {
        if (scene != InfinityGameMng::SCENE) return;
        e.build([&] { e.create("InfinityAutoPlayer")->add_component<InfinityAutoPlayer>()->mLevels = levels; });
    });
    return token;
}

void InfinityAutoPlayer::TapAt(glm::vec2 p) {
    using T = engine::PointerEvent::Type;
    // The down goes out on the next tick and the up one tick after it, so the press and the
    // release fall on different ticks.
    mPlan.push_back({0, {T::Down, p, 0}});
    mPlan.push_back({1, {T::Up, p, 0}});
    mWait = 0;
    ++mTaps;
}

// True means the tap was planned, not that the button has reacted. Callers set their flags only on
// true, so a button that offers no tap point is tried again at a later think.
bool InfinityAutoPlayer::Tap(engine::Entity* button) {
    if (!button) return false;
    const auto p = AutoPlayer::TapPoint(engine(), *button);
    if (!p) return false;
    TapAt(*p);
    return true;
}

bool InfinityAutoPlayer::AdReady() const {
    const GameFeatures::AdsMng* ads = GameFeatures::AdsMng::Instance();
    return ads && ads->IsRewardAdsReady();
}

bool InfinityAutoPlayer::AdPlaying() const {
    engine::Entity* a = engine().find_any("OveltaAds");
    auto* video = a ? a->get_component<LocalAdsService>() : nullptr;
    return video && video->IsPlaying();
}

void InfinityAutoPlayer::tick() {
    if (!mPlan.empty()) {
        if (mWait > 0) {
            --mWait;
            return;
        }
        const engine::PointerEvent ev = mPlan.front().ev;
        engine().input().queue(ev);
        // The listener gets the current frame count plus one: an event queued at count 120 is
        // reported for frame 121.
        if (mOnEvent) mOnEvent(engine().clock().frame_count() + 1, ev);
        mPlan.pop_front();
        // The delay counts ticks from the previous event: 1 leaves no extra wait, 3 would let two
        // ticks pass first. A second tap planned in the same think starts with 0, which gives -1
        // and also means no wait.
        if (!mPlan.empty()) mWait = mPlan.front().afterFrames - 1;
        return;
    }
    if (mOutcome != Outcome::Playing) return;
    const double now = engine().clock().real_time();
    InfinityGameMng* g = Controller(engine());
    // The speed slider wants taps more often than the player thinks.
    if (g && g->GetPhase() == InfinityGameMng::Phase::Fighting && mTapsPerSecond > 0.f && now >= mNextFieldTap && !AdPlaying()) {
        // At 4 taps a second the next one is due 0.25 s later. The think deadline is left alone,
        // so a decision that is due is only put off until the tap has gone out.
        mNextFieldTap = now + 1.0 / mTapsPerSecond;
        const glm::vec2 screen = engine().screen_size();
        TapAt({screen.x * 0.5f, screen.y * 0.42f});
        return;
    }
    if (now < mNextThink) return;
    // Set before thinking, so a think that returns early also waits the full interval.
    mNextThink = now + mThinkInterval;
    Think();
}

void InfinityAutoPlayer::Think() {
    engine::Engine& e = engine();
    InfinityGameMng* g = Controller(e);
    if (!g || AdPlaying()) return;
    // The first Infinity battle's tutorial covers the screen until it is followed; it presses the
    // base troop, the roll and the battle button itself.
    if (engine::Entity* tutObj = e.find("InfinityTutorial"))
        if (auto* tut = tutObj->get_component<TutMng>(); tut && Shown(tut->mTutMenu.get())) {
            if (tut->mTapArea && tut->mTapArea->is_interactable())
                if (const auto target = tut->TargetScreenRect()) TapAt(target->center());
            // The tutorial makes the base troop choice, so BetweenLevels must not change it
            // afterwards. During a fight the usual play goes on beside the tutorial; in the other
            // phases the tutorial alone is followed.
            mBaseChosen = true;
            if (g->GetPhase() != InfinityGameMng::Phase::Fighting) return;
        }
    switch (g->GetPhase()) {
        case InfinityGameMng::Phase::BetweenLevels:
            BetweenLevels(*g);
            return;
        case InfinityGameMng::Phase::Fighting:
            Fight(*g);
            return;
        case InfinityGameMng::Phase::Won:
            AfterWin(*g);
            return;
        case InfinityGameMng::Phase::Lost:
            mOutcome = Outcome::Defeated;
            return;
    }
}

bool InfinityAutoPlayer::WantsReroll(InfinityGameMng& g) const {
    PlayerTroopMng* r = g.mPlayerTroopMng.get();
    // Only a free re-roll is considered, so a weak group is kept once the next roll costs
    // something.
    if (!r || !r->mIsGeneratedRandomTroop || r->NextRollCost() > 0) return false;
    // The group against what a roll of this level brings on average: a spearman group of the
    // average count.
    const InfinityConfig& c = *r->mConfig;
    // With example settings of every 5, base 2 and cap 10, level 12 gives min(2 + 2, 10) = 4, so
    // the average is 5 before the clamp to rollMin and rollMax.
    const int a = std::min(r->mCurrentLvl / c.rollCountEvery + c.rollCountBase, c.rollCountCap);
    const double averageCount = std::clamp(static_cast<double>(a + 1), static_cast<double>(c.rollMin), static_cast<double>(c.rollMax));
    const double rolled = Worth(r->mRandomTroopID, r->mLvlOfRandomTroop) * r->mNumOfRandomTroop;
    // If the baseline troop is worth 1500 and the average count is 5, the bar is 7500: four troops
    // worth 1800 each make 7200 and are rolled again. A group that equals the bar is kept.
    return rolled < Worth(0, 1) * averageCount;
}

// Takes at most one action a think, in a fixed order: base troop, reinforcement, roll, battle.
// Each step returns while it is unfinished, which keeps the battle button for last.
void InfinityAutoPlayer::BetweenLevels(InfinityGameMng& g) {
    PlayerTroopMng* r = g.mPlayerTroopMng.get();
    if (!r) return;
    if (r->mCurrentLvl != mLevelSeen) {
        mLevelSeen = r->mCurrentLvl;
        mReinforceTried = false;
        mAttacking = false;
        mFightStart = -1.0;
    }
    if (!mBaseChosen && Shown(r->mBaseTroopPanel.get())) {
        // A planned tap returns without marking the choice, so the next think checks that the base
        // troop really changed. An index past the end of the list yields no button, and the
        // current troop is then kept.
        if (mBaseTroop != r->mPlayerBaseTroopId &&
            Tap(mBaseTroop < static_cast<int>(r->mListTroopBtn.size()) ? r->mListTroopBtn[static_cast<std::size_t>(mBaseTroop)].get()
                                                                       : nullptr))
            return;
        mBaseChosen = true;
    }
    // A reinforcement offer comes a second after the level change; take it while it is there.
    if (r->IsReinforcementOffered() && !mReinforceTried && mWatchAds) {
        if (!AdReady()) return;  // the video is on its way
        engine::Entity* btn = Under(r->mReinforceObj.get(), "WatchBtn");
        if (Tap(btn)) mReinforceTried = true;
        return;
    }
    if (!r->mIsGeneratedRandomTroop || WantsReroll(g)) {
        Tap(r->mRollBtn.get());
        return;
    }
    if (g.is_call_pending(&InfinityGameMng::ShowReinforcement)) return;  // the offer is still to come
    if (r->IsReinforcementOffered() && mReinforceTried && AdPlaying()) return;
    Tap(r->mBattleBtn.get());
}

void InfinityAutoPlayer::Fight(InfinityGameMng& g) {
    engine::Engine& e = engine();
    const double now = e.clock().real_time();
    // A negative start means the fight has not been timed yet; BetweenLevels puts it back to -1
    // when the level number changes.
    if (mFightStart < 0.0) mFightStart = now;
    if (mAttacking || !g.mBottomLayer) return;
    // Hold the formation while the enemy comes on, and attack when it is close or spent.
    double nearest = std::numeric_limits<double>::max();
    glm::vec3 line{0.f};
    int mine = 0;
    e.for_each_with_tag(CELL_TAG, [&](engine::Entity* x) {
        if (auto* c = x->get_component<CharacterBehavior>(); c && c->IsAlive()) {
            line += x->transform().position();
            ++mine;
        }
    });
    // With no living troop the line stays at the origin, which avoids dividing by zero.
    if (mine > 0) line /= static_cast<float>(mine);
    e.for_each_with_tag(VIRUS_TAG, [&](engine::Entity* x) {
        if (auto* c = x->get_component<CharacterBehavior>(); c && c->IsAlive())
            nearest = std::min(nearest, static_cast<double>(std::fabs(x->transform().position().z - line.z)));
    });
    const bool close = nearest < 5.0;
    const bool long_ = now - mFightStart > 20.0;
    // An enemy 4 units away after 6 s is left to come while the generator still runs, but is
    // attacked once it is done or 8 s have passed. After 20 s the attack comes at any distance,
    // even with no enemy found.
    if ((close && g.IsGeneratorDone()) || long_ || (close && now - mFightStart > 8.0)) {
        // This relies on the attack button being the first child of the bottom layer.
        if (Tap(&g.mBottomLayer->transform().child(0)->entity())) mAttacking = true;
    }
}

void InfinityAutoPlayer::AfterWin(InfinityGameMng& g) {
    // An open chest is dealt with before the victory menu is looked at. With videos on, it waits
    // for one to be ready rather than skipping the chest.
    if (InfinityBattleChestMenu* chest = g.mChestMenu.get(); chest && chest->IsOpen()) {
        if (chest->IsRewardShown()) {
            Tap(chest->mClaimBtn.get());
            return;
        }
        if (Shown(chest->mOpenBtn.get())) {
            if (mWatchAds && AdReady()) {
                Tap(chest->mOpenBtn.get());
            } else if (!mWatchAds) {
                Tap(chest->mSkipBtn.get());
            }
        }
        return;
    }
    InfinityVictoryMenu* v = g.mVictoryMenu.get();
    if (!v || !v->IsOpen()) return;
    if (!v->IsOptionShown()) {
        if (v->mClaimed) return;  // paid a moment later
        if (mWatchAds && !mTripleTried && Shown(v->mClaimx3Btn.get())) {
            if (!AdReady()) return;
            // Marked once the tap is planned, so later thinks fall through to the plain claim if
            // the reward is still unclaimed.
            if (Tap(v->mClaimx3Btn.get())) mTripleTried = true;
            return;
        }
        if (Tap(v->mClaimBtn.get())) ++mLevelsWon;
        return;
    }
    // The option menu appears between one victory and the next level, so the triple is made
    // available again here. The win count is tested here too, after the claim; with mLevels at 0
    // play goes on.
    mTripleTried = false;
    if (mLevels > 0 && mLevelsWon >= mLevels) {
        mOutcome = Outcome::Done;
        return;
    }
    Tap(Under(v->mOptionMenu.get(), "NextLevelBtn"));
}
