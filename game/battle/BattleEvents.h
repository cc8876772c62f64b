#pragma once
// What the campaign battle tells the floors above it. One set per engine (an engine service): the
// app shell listens once for the whole process, and a fresh engine (a test, a sim run) starts with
// nobody listening.
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

// How the player left a battle.
struct BattleOutcome {
    int stage = 0;
    bool victory = false;  // left from the victory screen with the claimed reward
    int stars = 0;         // the victory's stars; 0 otherwise
};

class BattleEvents : public engine::Service {
public:
    explicit BattleEvents(engine::Engine&) {}
    static BattleEvents& Of(engine::Engine& e) { return e.service<BattleEvents>(); }

    // The player left the battle for the main scene (the claimed victory, home after a defeat, or
    // giving up from the pause popup). Raised once the main scene's load has begun.
    engine::Event<const BattleOutcome&> mOnBattleLeft;
};
