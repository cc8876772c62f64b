#pragma once
// The game's one door to analytics, remote settings and push messages. Events go, one JSON object a
// line, to "analytics.jsonl" in the data folder; nothing waits for them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SendraMng {
public:
    static constexpr std::string_view EVENTS_FILE = "analytics.jsonl";
    static constexpr std::string_view EVENT_USER_PROCESS = "UserProcess";
    static constexpr std::string_view EVENT_PARAM_UNLOCK_LVL = "UnlockLvl";

    struct Event {
        std::string name;
        std::string param;
        std::int32_t value = 0;
        bool operator==(const Event&) const = default;
    };

    static SendraMng& Instance();
    static void ResetInstance();  // tests

    void LogSendraEvent(std::string_view evenName, std::string_view param, int value);
    void LogLvlUnlockEvent(int level);
    void LogLvlLoseEvent(int level);
    void LogUserUnlockTroop(int troopId);
    void LogUserUnlockPortal(int portalId);
    void LogUserPlayRolette(int rewardId, int rewarValue);
    void LogUserPlayDoneDailyMission(int rewardId, int rewarValue);
    void LogUserUnlockForm(int id);

    // Every event sent by this process, oldest first (what the log file received).
    const std::vector<Event>& GetSentEvents() const { return mSent; }

    int mNumOflvlShowAds = 2;
    int mNumOfInfinitylvlShowAds = 2;

private:
    std::vector<Event> mSent;
};
