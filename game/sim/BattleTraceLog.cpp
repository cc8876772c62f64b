/*
 * Installs a sink for battle events that stamps each one with the time since the start event,
 * stores it as a line of JSON and then passes it on to mOnEvent.
 */
#include "game/sim/BattleTraceLog.h"

#include "game/battle/units/BattleTrace.h"

#include <cmath>

BattleTraceLog::BattleTraceLog(engine::Engine& e, std::string_view startEvent) : mEngine(e) {
    BattleTrace::SetSink([this, start = std::string(startEvent)](std::string_view event, nlohmann::json fields) {
        // Only the first start event sets the clock, so its own line has t = 0 and later ones do
        // not reset it.
        if (event == start && mStart < 0.0) mStart = mEngine.clock().time();
        nlohmann::ordered_json line;
        // Milliseconds are plenty for a reader, and keep the lines free of float noise.
        line["t"] = std::round(SinceStart() * 1000.0) / 1000.0;
        line["event"] = event;
        for (auto& [k, v] : fields.items()) line[k] = v;
        mLines.push_back(line.dump());
        if (mOnEvent) mOnEvent(event, fields);
    });
}

// The sink holds this object's pointer, so it must not outlive it.
BattleTraceLog::~BattleTraceLog() { BattleTrace::SetSink({}); }

double BattleTraceLog::SinceStart() const { return mStart < 0.0 ? 0.0 : mEngine.clock().time() - mStart; }
