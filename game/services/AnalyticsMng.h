#pragma once
// The game's one door to analytics, remote settings and push messages. Events go, one JSON object a
// line, to "analytics.jsonl" in the data folder; nothing waits for them. Remote settings arrive
// through the services' asynchronous set-up sequence and are applied on the main thread, on a
// frame after the one that asked, by a small object kept across scenes.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "game/data/eITEM_ID.h"
#include "game/services/AppServices.h"

namespace engine {
class Behaviour;
}

class AnalyticsMng {
public:
    static constexpr std::string_view EVENTS_FILE = "analytics.jsonl";
    // The events file's size at which it is rotated (tests make it small).
    static constexpr std::uintmax_t MAX_EVENTS_BYTES = 1u << 20;
    void SetMaxEventsBytes(std::uintmax_t bytes) { mMaxEventsBytes = bytes; }
    static constexpr std::string_view EVENT_USER_PROCESS = "UserProcess";
    static constexpr std::string_view EVENT_PARAM_UNLOCK_LVL = "UnlockLvl";
    static constexpr std::string_view KEY_NUM_OF_LVL_SHOW_ADS = "NumOfLvlShowAds";
    static constexpr std::string_view KEY_NUM_OF_INFINITY_LVL_ADS = "NumOfInfinityLvlAds";

    struct Event {
        std::string name;
        std::string param;
        std::int32_t value = 0;
        bool operator==(const Event&) const = default;
    };

    // One row of the event catalogue: the parameter is exact, or a prefix followed by an id.
    struct CatalogueEntry {
        std::string_view event;
        std::string_view param;
        bool paramIsPrefix;
    };
    static const std::vector<CatalogueEntry>& Catalogue();
    static bool IsInCatalogue(std::string_view event, std::string_view param);

    AnalyticsMng();  // with the local services
    explicit AnalyticsMng(std::unique_ptr<AppServices> services);
    ~AnalyticsMng();
    AnalyticsMng(const AnalyticsMng&) = delete;
    AnalyticsMng& operator=(const AnalyticsMng&) = delete;

    static AnalyticsMng& Instance();

    // Starts the services' set-up sequence again (every main-scene load). Returns at once; the
    // remote values reach the fields on later frames.
    void Init();

    void LogEvent(std::string_view evenName, std::string_view param, int value);
    void LogLvlUnlockEvent(int level);
    void LogLvlLoseEvent(int level);
    void LogUserUnlockTroop(int troopId);
    void LogUserUnlockPortal(int portalId);
    void LogUserPlayRolette(int rewardId, int rewarValue);
    void LogUserPlayDoneDailyMission(int rewardId, int rewarValue);
    void LogUserUnlockForm(int id);
    // The catalogue's rules that are more than a name: the reach-stage events sent once per
    // installation (guarded by "FirsLvl_<stage>"), the Infinity shop's item-named parameter and the
    // castle-defence milestones after "WinLvl".
    void LogUserReachPoint(int stage);
    void LogInfinityPurchase(eITEM_ID item, int amount);
    void LogCastleWinLvl(int stage);

    // "ITEM_CASH" for ITEM_CASH; the decimal number for a value outside the enumeration.
    static std::string ItemIdName(int item);

    // Every event sent by this process, oldest first (what the log file received).
    const std::vector<Event>& GetSentEvents() const { return mSent; }
    // The service lines written by the set-up sequence and push handlers, oldest first.
    std::vector<std::string> GetServiceLog() const;

    // Runs what the services handed back to the main thread. The kept pump calls it every frame.
    void RunMainThreadTasks();
    // Waits for the services' own thread (tests).
    void WaitForServices();

    int mNumOflvlShowAds = 2;
    int mNumOfInfinitylvlShowAds = 2;

private:
    void ServiceLine(bool isError, std::string line);
    void PostToMainThread(std::function<void()> task);
    void EnsurePump();
    void OnDependencies(int result);  // services' thread
    void OnDefaultsSet();             // main thread
    void OnFetchComplete();           // main thread

    std::unique_ptr<AppServices> mServices;
    std::atomic<bool> mAppReady{false};
    std::vector<Event> mSent;
    std::uintmax_t mMaxEventsBytes = MAX_EVENTS_BYTES;

    mutable std::mutex mMutex;  // guards the two lists below, shared with the services' thread
    std::vector<std::function<void()>> mMainThreadTasks;
    std::vector<std::string> mServiceLog;

    engine::Ref<engine::Behaviour> mPump;
};
