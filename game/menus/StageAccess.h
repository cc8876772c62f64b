#pragma once
// Which campaign stages the player may open: every won stage and the next one. A later stage is
// locked until the stages before it are won; a tap on it is answered with what opens it.
#include <string>

class PlayerProfile;

struct StageAccess {
    enum class State { Won, Next, Locked };

    static State Of(const PlayerProfile& profile, int stageId);
    static bool IsOpen(const PlayerProfile& profile, int stageId) { return Of(profile, stageId) != State::Locked; }
    // What the player is told on a tap: "Win stage 4 first", or "Win stages 4 to 9 first" for a
    // stage further on, counted from the next stage to play.
    static std::string UnlockCondition(const PlayerProfile& profile, int stageId);
};
