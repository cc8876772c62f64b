#pragma once
// The castle-defence mode played headless: each try a fresh process state (a new context reading the
// save the last one wrote, as a restart of the game would), the mode's scene built exactly as the
// window builds it, and the built-in castle player at the controls. Between tries the player spends
// its coins and cards as a thrifty player would (energy upgrades on the map's panel, troop unlocks
// and levels by the troop page's rules); it never buys anything in a shop.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"

class CastleDefenceMng;

// The player of a castle battle: presses play, spends the energy as it comes on the strongest
// troops it can pay for (and on the bar's upgrade while the castle is not pressed), then closes the
// victory popup, the chest and the defeat panel the way a player would, through their buttons.
class CastleAutoPlayer : public engine::Behaviour {
public:
    float mThinkInterval = 0.25f;
    bool Done() const { return mDone; }
    int TroopsSent() const { return mSent; }
    int Upgrades() const { return mUpgrades; }

    // Every castle scene `e` loads from now on gets a built-in castle player (`play --castle
    // --autoplay`); the returned object keeps this going, drop it to stop.
    static std::unique_ptr<engine::Object> PlayEveryBattle(engine::Engine& e);

protected:
    void tick() override;

private:
    void Fight(CastleDefenceMng& gp);
    double mNextThink = 0.0;
    bool mStarted = false;
    bool mDone = false;
    int mSent = 0;
    int mUpgrades = 0;
};

struct CastleSimOptions {
    int stage = 0;  // > 0: play this stage (the saved counter is set to it); 0: the saved stage
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;
    double maxGameSeconds = 900.0;  // a battle that has not ended by then is given up (a defeat)
    bool spend = true;              // spend coins and cards on upgrades before the battle
};

struct CastleSimResult {
    bool ended = false;
    bool victory = false;
    int stage = 0;                       // the stage played
    std::map<std::string, int> rewards;  // what the profile gained, by item name
    double gameTime = 0.0;               // game seconds from the play button to the castle's fall
    double wallTime = 0.0;
    int waves = 0, bosses = 0, troopsSent = 0;
    std::vector<std::string> trace;  // one JSON object a line

    nlohmann::ordered_json ToJson() const;
};

class CastleRun {
public:
    static CastleSimResult Play(const CastleSimOptions& options);
    // Spends the live profile's coins and cards on the mode's energy levels and the troops; returns
    // the purchases made. The profile and the preferences are saved.
    static int SpendBetweenStages();
    // Plays stages first..last in turn on the profile in dataDir, each until won or `tries` tries;
    // one result per try played. Stops at a stage lost on every try.
    static std::vector<CastleSimResult> PlayRange(int first, int last, int tries, const CastleSimOptions& base,
                                                  const std::function<void(const CastleSimResult&, int tryNo)>& onTry = {});
};
