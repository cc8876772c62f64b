/*
 * Appends game events to a local file and runs the asynchronous sequence that brings two remote ad
 * settings into fields. Init makes sure a per-frame pump exists and starts the dependency check;
 * its completion registers handlers and defaults on the services' thread, and the later steps go
 * through a task queue that the pump drains on the main thread. The queue and the service log are
 * guarded by mMutex because both threads use them. The event list and the remote fields have no
 * lock and belong to the main thread.
 */
#include "game/services/AnalyticsMng.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Calendar.h"
#include "engine/core/Current.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/io/Storage.h"
#include "game/data/GlobalDefine.h"
#include "game/services/LocalAppServices.h"

namespace {
// Hands the services' results to the game on the main thread, once per frame.
class AnalyticsMainThreadPump : public engine::Behaviour {
protected:
    // Looks the instance up each frame and keeps no pointer, so the same pump serves an instance
    // that replaced an earlier one.
    void tick() override { AnalyticsMng::Instance().RunMainThreadTasks(); }
};

// What GetLong falls back to when the service has no activated value. The fields themselves start
// at 2 and take these numbers only after a successful fetch.
constexpr int REMOTE_DEFAULT_INFINITY_ADS = 4;
constexpr int REMOTE_DEFAULT_LVL_ADS = 3;
}  // namespace

// An event may have several rows, as "TroopUnlock" does, and their order does not matter because
// the lookup tries each one. Names are case-sensitive: "Lvl" and "lvl" are different parameters. A
// new event needs a row here, or LogEvent warns about it.
const std::vector<AnalyticsMng::CatalogueEntry>& AnalyticsMng::Catalogue() {
    static const std::vector<CatalogueEntry> table = {
        {"UserProcess", "UnlockLvl", false},
        {"Max_Lvl", "lvl100", false},
        {"Fail_Lvl", "Lvl", false},
        {"UserReachPoint_2", "Lvl", false},
        {"UserReachPoint_3", "Lvl", false},
        {"UserReachPoint_4", "Lvl10", false},
        {"UserReachPoint_6", "Lvl10", false},
        {"UserReachPoint_8", "Lvl10", false},
        {"UserReachPoint_10", "Lvl10", false},
        {"UserReachPoint_15", "Lvl10", false},
        {"UserReachPoint_20", "Lvl10", false},
        {"UserReachPoint_30", "Lvl10", false},
        {"UserReachPoint_50", "Lvl10", false},
        {"SelectHighBoost", "BoostType", false},
        {"TroopUnlock", "ID_", true},
        {"TroopUnlock", "troopId", false},
        {"TroopUpdate", "Troop_", true},
        {"UnlockForm", "Form_", true},
        {"PortalUnlock", "ID_", true},
        {"UnlockHero", "HeroID", false},
        {"SelectHero", "HeroID", false},
        {"ClickRateGame", "Lvl", false},
        {"DailyMission", "Reward_", true},
        {"PlayRoulette", "Reward_", true},
        {"IdleReward", "RewardCoin", false},
        {"TUT_FirstOpen", "TUT", false},
        {"TUT_FirstBattle", "TUT", false},
        {"TUT_Infinity", "TUT", false},
        {"SkipIntro", "SkipIntro", false},
        {"InfinityStarSeason", "InfinitySeason", false},
        {"InfinityStartLvl", "InfinityLvl", false},
        {"InfinityFailLvl", "InfinityLvl", false},
        {"InfinityQuitSeason", "InfinityLvl", false},
        {"InfinityReinforce", "troopCount", false},
        {"InfinityOpenChest", "ChestType", false},
        {"Infinity_Purchase", "ID_", true},
        {"WinLvl", "lvl", false},
        {"Procsse_1", "lvl", false},
        {"Procsse_2", "lvl", false},
        {"Procsse_3", "lvl", false},
        {"Procsse_4", "lvl", false},
        {"FailLvl", "lvl", false},
        {"BuyChest", "Lvl", false},
        {"OpenChest", "ChestType", false},
        {"EneSpdUpdate", "lvl", false},
        {"EneInitUpdate", "lvl", false},
    };
    return table;
}

// A prefix row needs at least one character after the prefix, but does not check what it is.
// "TroopUnlock" with "ID_7" matches, since 4 characters exceed 3 and the start is "ID_"; a bare
// "ID_" does not.
bool AnalyticsMng::IsInCatalogue(std::string_view event, std::string_view param) {
    for (const CatalogueEntry& e : Catalogue()) {
        if (e.event != event) continue;
        if (e.paramIsPrefix ? param.size() > e.param.size() && param.substr(0, e.param.size()) == e.param : param == e.param) {
            return true;
        }
    }
    return false;
}

AnalyticsMng::AnalyticsMng() : AnalyticsMng(std::make_unique<LocalAppServices>()) {}
AnalyticsMng::AnalyticsMng(std::unique_ptr<AppServices> services) : mServices(std::move(services)) {}

// Members are destroyed in reverse order of declaration, so mMutex and the lists would go before
// mServices. The wait has to come first, while they still exist.
AnalyticsMng::~AnalyticsMng() {
    // The services' thread may still be calling back into this object.
    if (mServices) mServices->Join();
}

AnalyticsMng& AnalyticsMng::Instance() { return engine::Current<AnalyticsMng>::get("analytics"); }

// --- events --------------------------------------------------------------------------------------

void AnalyticsMng::LogEvent(std::string_view evenName, std::string_view param, int value) {
    // An unknown name only causes a warning; the event is still recorded and written.
    if (!IsInCatalogue(evenName, param)) {
        engine::log::warn("analytics: event \"", evenName, "\" with parameter \"", param, "\" is not in the catalogue");
    }
    // Recorded before the file is touched, so GetSentEvents includes the event even when writing
    // fails.
    mSent.push_back({std::string(evenName), std::string(param), value});
    const nlohmann::json line = {{"event", evenName}, {"param", param}, {"value", value}, {"utc", engine::Calendar::unix_now()}};
    try {
        std::filesystem::path file = engine::storage().path(EVENTS_FILE);
        std::filesystem::create_directories(file.parent_path());
        // A full file becomes "analytics.jsonl.1" (replacing the older one): the events of a long
        // life must not fill the player's disk.
        std::error_code ec;
        // The error_code overload does not throw when the file does not exist yet; !ec must then
        // be tested, because the returned size is the largest possible value. With the default
        // limit a file of 1048576 bytes is rotated, while one of 1048575 still takes another line
        // and may end slightly above the limit.
        if (const auto size = std::filesystem::file_size(file, ec); !ec && size >= mMaxEventsBytes) {
            std::filesystem::rename(file, std::filesystem::path(file.string() + ".1"), ec);
            if (ec) engine::log::warn("analytics: could not rotate ", file.string(), ": ", ec.message());
        }
        // Binary mode keeps the line end a single '\n' on Windows as well. If the rotation failed,
        // the event is still appended to the old file.
        std::ofstream out(file, std::ios::app | std::ios::binary);
        // Indent -1 puts the object on one line, and line breaks inside strings are escaped, so
        // one line is one event. The replace handler substitutes invalid UTF-8 where the default
        // would throw.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        if (!out) engine::log::warn("analytics: could not append to ", file.string());
    } catch (const std::exception& e) {
        // Analytics never stops the game.
        engine::log::warn("analytics: ", e.what());
    }
}

void AnalyticsMng::LogLvlUnlockEvent(int level) { LogEvent(EVENT_USER_PROCESS, EVENT_PARAM_UNLOCK_LVL, level); }
void AnalyticsMng::LogLvlLoseEvent(int level) { LogEvent("Fail_Lvl", "Lvl", level); }
// The id is part of the parameter and the value is a plain 1: troop 7 is sent as "ID_7", which the
// prefix row accepts.
void AnalyticsMng::LogUserUnlockTroop(int troopId) { LogEvent("TroopUnlock", "ID_" + std::to_string(troopId), 1); }
void AnalyticsMng::LogUserUnlockPortal(int portalId) { LogEvent("PortalUnlock", "ID_" + std::to_string(portalId), 1); }
void AnalyticsMng::LogUserPlayRolette(int rewardId, int rewarValue) {
    // Here the value carries the amount, while the reward's id is in the parameter.
    LogEvent("PlayRoulette", "Reward_" + std::to_string(rewardId), rewarValue);
}
void AnalyticsMng::LogUserPlayDoneDailyMission(int rewardId, int rewarValue) {
    LogEvent("DailyMission", "Reward_" + std::to_string(rewardId), rewarValue);
}
void AnalyticsMng::LogUserUnlockForm(int id) { LogEvent("UnlockForm", "Form_" + std::to_string(id), 1); }

void AnalyticsMng::LogUserReachPoint(int stage) {
    const auto& stages = GlobalDefine::FirstLvlStages();
    // A stage outside the list sends nothing and leaves no mark in the preferences.
    if (std::find(stages.begin(), stages.end(), stage) == stages.end()) return;
    const std::string key = GlobalDefine::FirstLvlKey(stage);
    if (engine::prefs().get_int(key, 0) != 0) return;
    engine::prefs().set_int(key, 1);
    // The split must agree with the catalogue: stage 3 gives "UserReachPoint_3" with "Lvl", stage
    // 10 gives "UserReachPoint_10" with "Lvl10". The stage is in the name, so the value is only 1.
    LogEvent("UserReachPoint_" + std::to_string(stage), stage <= 3 ? "Lvl" : "Lvl10", 1);
}

void AnalyticsMng::LogInfinityPurchase(eITEM_ID item, int amount) { LogEvent("Infinity_Purchase", "ID_" + ItemIdName(item), amount); }

void AnalyticsMng::LogCastleWinLvl(int stage) {
    LogEvent("WinLvl", "lvl", stage);
    // A milestone adds a second event: winning stage 7 sends "WinLvl" and "Procsse_2", both with
    // value 7, while stage 8 sends only "WinLvl". Nothing is remembered, so winning a milestone
    // stage again sends both again.
    switch (stage) {
        case 3:
            LogEvent("Procsse_1", "lvl", stage);
            break;
        case 7:
            LogEvent("Procsse_2", "lvl", stage);
            break;
        case 15:
            LogEvent("Procsse_3", "lvl", stage);
            break;
        case 20:
            LogEvent("Procsse_4", "lvl", stage);
            break;
        default:
            break;
    }
}

// These strings become event parameters in the log, so changing a spelling splits an item's
// history in two.
std::string AnalyticsMng::ItemIdName(int item) {
    switch (item) {
        case ITEM_COIND:
            return "ITEM_COIND";
        case ITEM_CASH:
            return "ITEM_CASH";
        case ITEM_BOOK:
            return "ITEM_BOOK";
        case ITEM_CARD_TROOP_SPEADMAN:
            return "ITEM_CARD_TROOP_SPEADMAN";
        case ITEM_CARD_TROOP_ACHER:
            return "ITEM_CARD_TROOP_ACHER";
        case ITEM_CARD_TROOP_SWORDMAN:
            return "ITEM_CARD_TROOP_SWORDMAN";
        case ITEM_CARD_TROOP_HORSEMAN:
            return "ITEM_CARD_TROOP_HORSEMAN";
        case ITEM_CARD_TROOP_MAGE:
            return "ITEM_CARD_TROOP_MAGE";
        case ITEM_INFINITY_GEM:
            return "ITEM_INFINITY_GEM";
        case ITEM_COUNT:
            return "ITEM_COUNT";
        default:
            return std::to_string(item);
    }
}

// --- services ------------------------------------------------------------------------------------

std::vector<std::string> AnalyticsMng::GetServiceLog() const {
    // Returns a copy made under the lock, since the services' thread may append while the caller
    // reads.
    std::lock_guard lock(mMutex);
    return mServiceLog;
}

// Called from both threads. The engine log is written before the lock is taken, so the mutex is
// held only for the push.
void AnalyticsMng::ServiceLine(bool isError, std::string line) {
    if (isError) {
        engine::log::error(line);
    } else {
        engine::log::info(line);
    }
    std::lock_guard lock(mMutex);
    mServiceLog.push_back(std::move(line));
}

void AnalyticsMng::PostToMainThread(std::function<void()> task) {
    std::lock_guard lock(mMutex);
    mMainThreadTasks.push_back(std::move(task));
}

void AnalyticsMng::RunMainThreadTasks() {
    std::vector<std::function<void()>> tasks;
    {
        // The lock covers only the swap. Tasks call ServiceLine and may post again, and both lock
        // this non-recursive mutex, so running them under it would deadlock.
        std::lock_guard lock(mMutex);
        tasks.swap(mMainThreadTasks);
    }
    // A task may post the next step; that one waits for the next frame.
    for (auto& t : tasks) t();
}

// Waits for the thread only; steps it posted still need RunMainThreadTasks.
void AnalyticsMng::WaitForServices() { mServices->Join(); }

void AnalyticsMng::EnsurePump() {
    engine::Engine* eng = engine::Engine::current();
    // Init goes on without a pump: posted steps stay queued until a later Init finds an engine or
    // RunMainThreadTasks is called directly.
    if (!eng) {
        engine::log::warn("services: no engine running; remote settings wait for one");
        return;
    }
    // A pump of another engine, or one being destroyed, would not drain the queue for this engine,
    // so it is not reused.
    if (engine::Behaviour* pump = mPump.get(); pump && &pump->engine() == eng && !pump->is_destroying()) return;
    // One pump per engine, also when this instance replaced an earlier one: two would run a step
    // and the step it posts in the same frame.
    if (auto* existing = eng->find_object_of_type<AnalyticsMainThreadPump>(true)) {
        mPump = existing;
        return;
    }
    engine::Entity* e = eng->create("SendraMng");
    // Without this a scene change could remove the pump between two steps and leave the sequence
    // waiting.
    e->keep_across_scenes();
    mPump = e->add_component<AnalyticsMainThreadPump>();
}

void AnalyticsMng::Init() {
    EnsurePump();
    // The callback captures this, which relies on the destructor waiting for the services' thread.
    mServices->CheckAndFixDependencies([this](int result) { OnDependencies(result); });
}

void AnalyticsMng::OnDependencies(int result) {
    // The services' own thread: register handlers and request the defaults, touch nothing else.
    if (result != 0) {
        // The sequence ends here: no handlers, no defaults and no fetch, and the ad settings keep
        // their current values.
        ServiceLine(true, "Could not resolve all service dependencies: result code " + std::to_string(result));
        return;
    }
    mAppReady = true;
    ServiceLine(false, "Services initialisation done");
    // The log notes only that a token arrived; the token itself is not written.
    mServices->SetTokenHandler([this](const std::string&) { ServiceLine(false, "Received Registration Token"); });
    mServices->SetMessageHandler([this](const std::string& from) { ServiceLine(false, "Received a new message from: " + from); });
    // The outer callback runs on whichever thread completes the call and only queues the inner
    // one, which continues with OnDefaultsSet on the main thread.
    mServices->SetDefaults({{std::string(KEY_NUM_OF_INFINITY_LVL_ADS), REMOTE_DEFAULT_INFINITY_ADS},
                            {std::string(KEY_NUM_OF_LVL_SHOW_ADS), REMOTE_DEFAULT_LVL_ADS}},
                           [this] { PostToMainThread([this] { OnDefaultsSet(); }); });
    ServiceLine(false, "RemotConfig Init Done");
}

void AnalyticsMng::OnDefaultsSet() {
    ServiceLine(false, "RemotConfig Fetching data...");
    // Fetching waits for the defaults, so that GetLong has a fallback for keys the fetch does not
    // bring.
    mServices->FetchAndActivate([this] { PostToMainThread([this] { OnFetchComplete(); }); });
}

void AnalyticsMng::OnFetchComplete() {
    ServiceLine(false, "RemotConfig FetchComplete data...");
    const FetchInfo info = mServices->GetLastFetchInfo();
    // Only Success changes the fields; after a failed or pending fetch they keep 2 or the values
    // of an earlier fetch.
    switch (info.status) {
        case FetchStatus::Success:
            // The service speaks 64-bit; the game keeps 32 (the low bits, as a plain cast does).
            mNumOflvlShowAds = static_cast<std::int32_t>(mServices->GetLong(KEY_NUM_OF_LVL_SHOW_ADS));
            mNumOfInfinitylvlShowAds = static_cast<std::int32_t>(mServices->GetLong(KEY_NUM_OF_INFINITY_LVL_ADS));
            ServiceLine(false, "RemotConfig FetchComplete LastFetchStatus.Success... " + std::to_string(mNumOfInfinitylvlShowAds));
            break;
        case FetchStatus::Failure:
            if (info.reason == FetchFailureReason::Throttled) {
                ServiceLine(false, "Fetch throttled until " + std::to_string(info.throttledEndTime));
            } else if (info.reason == FetchFailureReason::Error) {
                ServiceLine(false, "Fetch failed for unknown reason");
            }
            break;
        case FetchStatus::Pending:
            ServiceLine(false, "Latest Fetch call still pending.");
            break;
    }
}
