#pragma once
// Collects the battle trace of one engine while it lives: each event as one JSON object,
// {"t": game seconds since the start button, "event": name, ...its fields}, in the order they
// happened. `sim --trace` writes these lines; replays are checked against them. The clock starts
// at the first `startEvent` (a campaign battle's start, an Infinity run's first level).
#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class BattleTraceLog {
public:
    explicit BattleTraceLog(engine::Engine& e, std::string_view startEvent = "battle_start");
    ~BattleTraceLog();
    BattleTraceLog(const BattleTraceLog&) = delete;
    BattleTraceLog& operator=(const BattleTraceLog&) = delete;

    const std::vector<std::string>& Lines() const { return mLines; }
    std::vector<std::string> TakeLines() { return std::move(mLines); }
    // Game seconds since the start button (0 before it).
    double SinceStart() const;

    // Also told of every event, after it is logged (the outcome of a sim run).
    std::function<void(std::string_view event, const nlohmann::json& fields)> mOnEvent;

private:
    engine::Engine& mEngine;
    double mStart = -1.0;
    std::vector<std::string> mLines;
};
