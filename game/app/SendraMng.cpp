/*
 * Records analytics events and fetches the remote ad counts through a replaceable services object,
 * behind one shared instance. An event passes from a Log method to LogSendraEvent, which checks it
 * against the catalogue, keeps it in memory and appends it to a file. Init starts the remote
 * chain: dependency check, defaults, fetch, result. The services answer on their own thread, so
 * the later steps are queued under a mutex and run on the main thread by a component that ticks
 * once per frame.
 */
#include "game/app/SendraMng.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Calendar.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/io/Storage.h"
#include "game/app/LocalAppServices.h"
#include "game/data/GlobalDefine.h"

namespace {
// A function-local static exists from its first use, whatever the order of static initialisation.
// Its destruction at program exit runs the destructor below, which joins the services.
std::unique_ptr<SendraMng>& Slot() {
    static std::unique_ptr<SendraMng> instance;
    return instance;
}

// Hands the services' results to the game on the main thread, once per frame.
class SendraMainThreadPump : public engine::Behaviour {
protected:
    // Looks the instance up on each tick instead of keeping a pointer, so after ResetInstance the
    // same pump serves the new object's queue.
    void tick() override { SendraMng::Instance().RunMainThreadTasks(); }
};

// Both numbers are handed to the services as defaults in OnDependencies; the game's own counts are
// not set from them directly.
constexpr int REMOTE_DEFAULT_INFINITY_ADS = 4;
constexpr int REMOTE_DEFAULT_LVL_ADS = 3;
}  // namespace

// The known pairs of event and parameter. With the flag false the parameter must match exactly;
// with true the text is a prefix that an id follows. An event may have several rows, as
// TroopUnlock does, and one matching row is enough.
const std::vector<SendraMng::CatalogueEntry>& SendraMng::Catalogue() {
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

bool SendraMng::IsInCatalogue(std::string_view event, std::string_view param) {
    for (const CatalogueEntry& e : Catalogue()) {
        if (e.event != event) continue;
        // A prefix row needs at least one character after the prefix: for TroopUnlock, "ID_7"
        // passes and "ID_" alone does not. What follows the prefix is not examined.
        if (e.paramIsPrefix ? param.size() > e.param.size() && param.substr(0, e.param.size()) == e.param
                            : param == e.param) {
            return true;
        }
    }
    return false;
}

SendraMng::SendraMng() : SendraMng(std::make_unique<LocalAppServices>()) {}
SendraMng::SendraMng(std::unique_ptr<AppServices> services) : mServices(std::move(services)) {}

// The body runs before the members are destroyed, so the mutex, queue and log that callbacks use
// still exist while Join waits. Tasks still queued are dropped without running.
SendraMng::~SendraMng() {
    // The services' thread may still be calling back into this object.
    if (mServices) mServices->Join();
}

SendraMng& SendraMng::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<SendraMng>();
    return *slot;
}

void SendraMng::ResetInstance() { ResetInstance(std::make_unique<LocalAppServices>()); }

// References obtained from Instance() before this call dangle afterwards. The new instance starts
// no remote chain until Init is called on it.
void SendraMng::ResetInstance(std::unique_ptr<AppServices> services) {
    auto& slot = Slot();
    slot.reset();  // joins the old services first
    slot = std::make_unique<SendraMng>(std::move(services));
}

// --- events --------------------------------------------------------------------------------------

void SendraMng::LogSendraEvent(std::string_view evenName, std::string_view param, int value) {
    // An unknown pair only causes a warning. It is still kept and written, so a forgotten
    // catalogue row does not lose the event.
    if (!IsInCatalogue(evenName, param)) {
        engine::log::warn("analytics: event \"", evenName, "\" with parameter \"", param, "\" is not in the catalogue");
    }
    // This list is not guarded by mMutex, unlike the service log, so events must all be logged
    // from the same thread.
    mSent.push_back({std::string(evenName), std::string(param), value});
    const nlohmann::json line = {
        {"event", evenName}, {"param", param}, {"value", value}, {"utc", engine::Calendar::unix_now()}};
    try {
        std::filesystem::path file = engine::storage().path(EVENTS_FILE);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::app | std::ios::binary);
        // Each event is one compact JSON object on its own line, appended after the earlier ones.
        // The replace handler substitutes invalid UTF-8; the strict default would throw and the
        // line would be lost to the catch below.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // A stream reports failure through its state rather than by throwing, so it needs this
        // test besides the catch, which covers the directory calls.
        if (!out) engine::log::warn("analytics: could not append to ", file.string());
    } catch (const std::exception& e) {
        // Analytics never stops the game.
        engine::log::warn("analytics: ", e.what());
    }
}

void SendraMng::LogLvlUnlockEvent(int level) { LogSendraEvent(EVENT_USER_PROCESS, EVENT_PARAM_UNLOCK_LVL, level); }
void SendraMng::LogLvlLoseEvent(int level) { LogSendraEvent("Fail_Lvl", "Lvl", level); }
// The id travels in the parameter and the value is a plain 1: troop 7 is sent as TroopUnlock,
// "ID_7", 1.
void SendraMng::LogUserUnlockTroop(int troopId) { LogSendraEvent("TroopUnlock", "ID_" + std::to_string(troopId), 1); }
void SendraMng::LogUserUnlockPortal(int portalId) { LogSendraEvent("PortalUnlock", "ID_" + std::to_string(portalId), 1); }
// Here the value carries the amount: reward 2 worth 50 is sent as "Reward_2" with 50.
void SendraMng::LogUserPlayRolette(int rewardId, int rewarValue) {
    LogSendraEvent("PlayRoulette", "Reward_" + std::to_string(rewardId), rewarValue);
}
void SendraMng::LogUserPlayDoneDailyMission(int rewardId, int rewarValue) {
    LogSendraEvent("DailyMission", "Reward_" + std::to_string(rewardId), rewarValue);
}
void SendraMng::LogUserUnlockForm(int id) { LogSendraEvent("UnlockForm", "Form_" + std::to_string(id), 1); }

// Reports a stage at most once per set of saved preferences, and ignores stages that are not in
// the FirstLvlStages list.
void SendraMng::LogUserReachPoint(int stage) {
    const auto& stages = GlobalDefine::FirstLvlStages();
    if (std::find(stages.begin(), stages.end(), stage) == stages.end()) return;
    const std::string key = GlobalDefine::FirstLvlKey(stage);
    if (engine::prefs().get_int(key, 0) != 0) return;
    // The flag is set before the event is logged, so a failed file write does not make the stage
    // report again.
    engine::prefs().set_int(key, 1);
    // The parameter has to agree with the catalogue: stage 3 gives UserReachPoint_3 with "Lvl",
    // while stage 10 gives UserReachPoint_10 with "Lvl10".
    LogSendraEvent("UserReachPoint_" + std::to_string(stage), stage <= 3 ? "Lvl" : "Lvl10", 1);
}

void SendraMng::LogInfinityPurchase(eITEM_ID item, int amount) {
    LogSendraEvent("Infinity_Purchase", "ID_" + ItemIdName(item), amount);
}

// Every win sends WinLvl, and four milestones send a second event: stage 7 gives WinLvl and
// Procsse_2, both with value 7, while stage 8 gives WinLvl alone.
void SendraMng::LogCastleWinLvl(int stage) {
    LogSendraEvent("WinLvl", "lvl", stage);
    switch (stage) {
        case 3: LogSendraEvent("Procsse_1", "lvl", stage); break;
        case 7: LogSendraEvent("Procsse_2", "lvl", stage); break;
        case 15: LogSendraEvent("Procsse_3", "lvl", stage); break;
        case 20: LogSendraEvent("Procsse_4", "lvl", stage); break;
        default: break;
    }
}

// These names become part of the recorded parameters, so changing one changes the data: ITEM_CASH
// is sent as "ID_ITEM_CASH". An id without a case falls back to its decimal number, so a new item
// needs a case here to be sent by name.
std::string SendraMng::ItemIdName(int item) {
    switch (item) {
        case ITEM_COIND: return "ITEM_COIND";
        case ITEM_CASH: return "ITEM_CASH";
        case ITEM_BOOK: return "ITEM_BOOK";
        case ITEM_CARD_TROOP_SPEADMAN: return "ITEM_CARD_TROOP_SPEADMAN";
        case ITEM_CARD_TROOP_ACHER: return "ITEM_CARD_TROOP_ACHER";
        case ITEM_CARD_TROOP_SWORDMAN: return "ITEM_CARD_TROOP_SWORDMAN";
        case ITEM_CARD_TROOP_HORSEMAN: return "ITEM_CARD_TROOP_HORSEMAN";
        case ITEM_CARD_TROOP_MAGE: return "ITEM_CARD_TROOP_MAGE";
        case ITEM_INFINITY_GEM: return "ITEM_INFINITY_GEM";
        case ITEM_COUNT: return "ITEM_COUNT";
        default: return std::to_string(item);
    }
}

// --- services ------------------------------------------------------------------------------------

std::vector<std::string> SendraMng::GetServiceLog() const {
    // The caller gets a copy made under the lock and can read it while the services' thread adds
    // lines.
    std::lock_guard lock(mMutex);
    return mServiceLog;
}

// Called from both threads, hence the lock around the list. The line is moved last because the log
// calls above still read it.
void SendraMng::ServiceLine(bool isError, std::string line) {
    if (isError) {
        engine::log::error(line);
    } else {
        engine::log::info(line);
    }
    std::lock_guard lock(mMutex);
    mServiceLog.push_back(std::move(line));
}

// Only stores the task, in posting order. It must hold a callable, since an empty std::function
// throws when it is run.
void SendraMng::PostToMainThread(std::function<void()> task) {
    std::lock_guard lock(mMutex);
    mMainThreadTasks.push_back(std::move(task));
}

void SendraMng::RunMainThreadTasks() {
    // The batch lives in a local list, so a task that throws takes the rest of its batch with it.
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(mMutex);
        // Swapping empties the queue and lets the lock go before the tasks run. They call
        // ServiceLine and PostToMainThread, which would otherwise lock the same mutex again on
        // this thread.
        tasks.swap(mMainThreadTasks);
    }
    // A task may post the next step; that one waits for the next frame.
    for (auto& t : tasks) t();
}

// Joins the services but runs nothing they posted; those tasks still wait for RunMainThreadTasks.
void SendraMng::WaitForServices() { mServices->Join(); }

void SendraMng::EnsurePump() {
    engine::Engine* eng = engine::Engine::current();
    if (!eng) {
        engine::log::warn("services: no engine running; remote settings wait for one");
        return;
    }
    // The remembered pump counts only if it still exists, belongs to the engine running now and is
    // not being destroyed. A new engine in the same process therefore gets its own.
    if (engine::Behaviour* pump = mPump.get(); pump && &pump->engine() == eng && !pump->is_destroying()) return;
    // One pump per engine, also when this instance replaced an earlier one: two would run a step
    // and the step it posts in the same frame.
    if (auto* existing = eng->find_object_of_type<SendraMainThreadPump>(true)) {
        mPump = existing;
        return;
    }
    engine::Entity* e = eng->create("SendraMng");
    // Without this the pump would go away with the scene it was created in, and results posted
    // later would stay queued.
    e->keep_across_scenes();
    mPump = e->add_component<SendraMainThreadPump>();
}

// The pump comes first because the dependency check leads to posted tasks. With no engine the
// check still starts, and its tasks stay queued until something runs them.
void SendraMng::Init() {
    EnsurePump();
    mServices->CheckAndFixDependencies([this](int result) { OnDependencies(result); });
}

void SendraMng::OnDependencies(int result) {
    // The services' own thread: register handlers and request the defaults, touch nothing else.
    if (result != 0) {
        ServiceLine(true, "Could not resolve all service dependencies: result code " + std::to_string(result));
        return;
    }
    mAppReady = true;
    ServiceLine(false, "Services initialisation done");
    mServices->SetTokenHandler([this](const std::string&) { ServiceLine(false, "Received Registration Token"); });
    mServices->SetMessageHandler(
        [this](const std::string& from) { ServiceLine(false, "Received a new message from: " + from); });
    // The completion callback does nothing but post, so OnDefaultsSet runs in a pump tick. The
    // fetch is requested from there, which keeps it behind the defaults.
    mServices->SetDefaults({{std::string(KEY_NUM_OF_INFINITY_LVL_ADS), REMOTE_DEFAULT_INFINITY_ADS},
                            {std::string(KEY_NUM_OF_LVL_SHOW_ADS), REMOTE_DEFAULT_LVL_ADS}},
                           [this] { PostToMainThread([this] { OnDefaultsSet(); }); });
    ServiceLine(false, "RemotConfig Init Done");
}

void SendraMng::OnDefaultsSet() {
    ServiceLine(false, "RemotConfig Fetching data...");
    // The same hand-over again. Even if the callback came at once, OnFetchComplete would run no
    // earlier than the next tick, because the current batch has already left the queue.
    mServices->FetchAndActivate([this] { PostToMainThread([this] { OnFetchComplete(); }); });
}

void SendraMng::OnFetchComplete() {
    ServiceLine(false, "RemotConfig FetchComplete data...");
    const FetchInfo info = mServices->GetLastFetchInfo();
    // Only Success writes the ad counts; Failure and Pending leave the previous values in use.
    switch (info.status) {
        case FetchStatus::Success:
            // The service speaks 64-bit; the game keeps 32 (the low bits, as a plain cast does).
            mNumOflvlShowAds = static_cast<std::int32_t>(mServices->GetLong(KEY_NUM_OF_LVL_SHOW_ADS));
            // Narrowed like the line above: 4294967299, which is 2^32 + 3, would be stored as 3.
            mNumOfInfinitylvlShowAds = static_cast<std::int32_t>(mServices->GetLong(KEY_NUM_OF_INFINITY_LVL_ADS));
            ServiceLine(false, "RemotConfig FetchComplete LastFetchStatus.Success... " +
                                   std::to_string(mNumOfInfinitylvlShowAds));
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
