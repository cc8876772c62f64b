#pragma once
// A player for headless battles (`sim`) and for scripted screenshots: it looks at the battle
// screen and touches it the way a person would, through the engine's pointer input, so every tap
// goes through the real buttons (a covered or hidden button cannot be pressed by it either) and
// its session can be recorded and replayed like anyone's.
//
// What it does: takes the free booster, presses the battle button, forms up while its army
// gathers and attacks once it clearly outnumbers the enemy (forming up again when an attack goes
// badly), uses each skill when it is ready and useful (the mage skills aimed at the thickest enemy
// group), then on the result popup optionally watches the double-reward advertisement and claims;
// on a defeat it goes home.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Input.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class AutoPlayer : public engine::Behaviour {
public:
    bool mWatchAds = false;       // tap the result popup's double-reward advertisement first
    float mThinkInterval = 0.5f;  // game seconds between decisions in the fight

    // Every pointer event the player queues, with the frame whose input phase applies it.
    std::function<void(std::int64_t frame, const engine::PointerEvent&)> mOnEvent;

    int TapsDone() const { return mTaps; }
    // The last button it wanted but could not press (hidden, covered or off screen).
    const std::string& LastBlocked() const { return mBlocked; }

    // The screen point that presses `button` when nothing covers it.
    static std::optional<glm::vec2> TapPoint(engine::Engine& e, engine::Entity& button);

    // Every campaign battle `e` loads from now on gets a built-in player (`play --autoplay`, the
    // headless first-start run), made after the scene's own objects as the last one of the scene.
    // The returned object keeps this going; drop it to stop.
    static std::unique_ptr<engine::Object> PlayEveryBattle(engine::Engine& e, bool watchAds = false,
                                                           std::function<void(std::int64_t, const engine::PointerEvent&)> onEvent = {});

protected:
    void tick() override;

private:
    enum class Phase { Booster, Start, Fight, Result, Done };
    struct Planned {
        int afterFrames;  // frames after the previous event of the plan
        engine::PointerEvent ev;
    };

    bool Tap(engine::Entity* button);
    // A tap at a screen point, whatever is drawn there (the tutorial's overlay hands it on).
    void TapAt(glm::vec2 point);
    bool TapPath(const char* path);
    void Think();
    bool UseSkills(int mine, int theirs);
    bool AimMage(engine::Entity* button);
    void Send(const engine::PointerEvent& ev);

    Phase mPhase = Phase::Booster;
    std::deque<Planned> mPlan;
    int mWait = 0;
    double mNextThink = 0.0;
    double mPhaseStart = -1.0;
    bool mAttacking = false;
    bool mFormed = false;
    double mLastOrder = -100.0;
    bool mAdsTapped = false;
    int mTaps = 0;
    std::string mBlocked;
};
