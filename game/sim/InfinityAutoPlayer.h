#pragma once
// A player for the Infinity mode (`sim --infinity`, `play --infinity --autoplay`): it looks at the
// screen and touches it as a person would, through the engine's pointer input and the real
// buttons. It follows the first Infinity tutorial, picks its base troop, rolls (re-rolling a weak
// group while a roll is free), takes the reinforcements a video brings, starts the level, keeps the
// speed slider up by tapping the field, holds its formation until the enemy closes in and then
// attacks, opens and claims a dropped chest, triples and claims the victory's reward, and goes on
// to the next level until it has won the levels it was asked for or loses.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Input.h"

class InfinityGameMng;

class InfinityAutoPlayer : public engine::Behaviour {
public:
    enum class Outcome { Playing, Done, Defeated };

    int mLevels = 10;             // stop after winning (and claiming) this many levels; 0: never
    int mBaseTroop = 0;           // the base troop it picks
    bool mWatchAds = true;        // watch the videos for chests, reinforcements and the triple reward
    float mThinkInterval = 0.2f;  // real seconds between decisions
    float mTapsPerSecond = 4.f;   // on the field during a fight, for the speed slider

    std::function<void(std::int64_t frame, const engine::PointerEvent&)> mOnEvent;

    Outcome GetOutcome() const { return mOutcome; }
    int LevelsWon() const { return mLevelsWon; }
    int TapsDone() const { return mTaps; }

    // Every Infinity scene `e` loads from now on gets a built-in player; drop the token to stop.
    static std::unique_ptr<engine::Object> PlayEveryRun(engine::Engine& e, int levels = 0);

protected:
    void tick() override;

private:
    bool Tap(engine::Entity* button);
    void TapAt(glm::vec2 p);
    void Think();
    void BetweenLevels(InfinityGameMng& g);
    void Fight(InfinityGameMng& g);
    void AfterWin(InfinityGameMng& g);
    bool AdReady() const;
    bool AdPlaying() const;
    bool WantsReroll(InfinityGameMng& g) const;

    struct Planned {
        int afterFrames;
        engine::PointerEvent ev;
    };
    std::deque<Planned> mPlan;
    int mWait = 0;
    double mNextThink = 0.0;
    double mNextFieldTap = 0.0;
    double mFightStart = -1.0;
    bool mBaseChosen = false;
    bool mAttacking = false;
    bool mReinforceTried = false;
    bool mTripleTried = false;
    int mLevelSeen = 0;
    int mLevelsWon = 0;
    int mTaps = 0;
    Outcome mOutcome = Outcome::Playing;
};
