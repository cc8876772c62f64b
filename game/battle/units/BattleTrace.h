#pragma once
// The battle's event log for `sim --trace` and replays: the battle classes announce what happened
// (a spawn, a death, an order, a boss) through one process-wide optional sink. With no sink set
// (the game window, most tests) an announcement costs one pointer test.
#include <nlohmann/json.hpp>

#include <functional>
#include <string_view>
#include <utility>

class BattleTrace {
public:
    using Sink = std::function<void(std::string_view event, nlohmann::json fields)>;

    // Replaces the sink (an empty function removes it). The sink stamps the time itself.
    static void SetSink(Sink sink) { Slot() = std::move(sink); }
    static bool Enabled() { return static_cast<bool>(Slot()); }
    static void Emit(std::string_view event, nlohmann::json fields = nlohmann::json::object()) {
        if (Sink& s = Slot()) s(event, std::move(fields));
    }
    static const char* Side(int characterType) { return characterType == 0 ? "player" : "enemy"; }

private:
    static Sink& Slot() {
        static Sink sink;
        return sink;
    }
};
