#pragma once
// What the data floor tells the floors above it. The data knows no counter widget, mission or
// leaderboard; those listen here (the game context wires them up for a run).
#include "engine/core/Event.h"

struct DataEvents {
    // An inventory row changed by `amount` (a gain, a spend or a set, as the difference) and now
    // holds `quantity`: every counter of the screens ends at that quantity, whoever made the change.
    engine::Event<int /*itemId*/, int /*amount*/, int /*quantity*/> itemChanged;
    // An inventory row went down by `amount` (a negative number), told after itemChanged: spent
    // coins count toward the daily missions.
    engine::Event<int /*itemId*/, int /*amount*/> itemSpent;
    // A stage was recorded as won: its first win, or a replay with the stars it had before (the
    // record keeps the new stars either way); `totalStars` is the sum over every won stage after
    // the record.
    engine::Event<int /*stage*/, bool /*firstWin*/, int /*starsBefore*/, int /*stars*/, int /*totalStars*/> stageWon;
};
