#pragma once
// What the data floor tells the floors above it. The data knows no counter widget, mission or
// leaderboard; those listen here (the game context wires them up for a run).
#include "engine/core/Event.h"

struct DataEvents {
    // An inventory row went down by `amount` (a negative number): the counters on screen show the
    // spend at once, and spent coins count toward the daily missions.
    engine::Event<int /*itemId*/, int /*amount*/> itemSpent;
    // A stage was recorded as won: its first win, or a replay with the stars it had before (the
    // record keeps the new stars either way); `totalStars` is the sum over every won stage after
    // the record.
    engine::Event<int /*stage*/, bool /*firstWin*/, int /*starsBefore*/, int /*stars*/, int /*totalStars*/> stageWon;
};
