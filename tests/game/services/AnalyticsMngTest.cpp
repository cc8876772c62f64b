/*
 * Drives AnalyticsMng through its start-up sequence and its event calls, checking the service log,
 * the event records and two ad settings. Init starts a dependency check that may finish on another
 * thread, WaitForServices waits for that thread, and each later step needs a frame from the
 * headless runner, so the tests call Init, then wait, then step frames before looking at fetched
 * values. The services behind it are either the local ones, which read a JSON file, or a scripted
 * fake whose answers a test sets before Init. The event tests need no Init and compare the events
 * file or the in-memory list of sent events.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/io/Preferences.h"
#include "engine/io/Storage.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/LocalAppServices.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

// Services that answer as a test says, remembering the thread of each call.
class ScriptedServices : public AppServices {
public:
    int dependencyResult = 0;
    FetchInfo fetch{FetchStatus::Success, FetchFailureReason::None, 0};
    std::map<std::string, std::int64_t, std::less<>> remote;
    std::thread::id dependencyThread, fetchReadThread;
    std::function<void(const std::string&)> onToken, onMessage;

    // Answers from a new thread, so the caller has to cope with a callback off the main thread.
    // The Join comes first because assigning to a std::thread that is still joinable terminates
    // the program, which a second Init on the same object would otherwise cause.
    void CheckAndFixDependencies(std::function<void(int)> done) override {
        Join();
        mWorker = std::thread([this, done = std::move(done)] {
            dependencyThread = std::this_thread::get_id();
            done(dependencyResult);
        });
    }
    void SetTokenHandler(std::function<void(const std::string&)> h) override { onToken = std::move(h); }
    void SetMessageHandler(std::function<void(const std::string&)> h) override { onMessage = std::move(h); }
    // Calls done at once on the calling thread, so any deferral to a later frame seen in the tests
    // comes from the manager and not from this fake.
    void SetDefaults(const std::map<std::string, std::int64_t>& d, std::function<void()> done) override {
        defaults = d;
        done();
    }
    void FetchAndActivate(std::function<void()> done) override { done(); }
    FetchInfo GetLastFetchInfo() const override { return fetch; }
    std::int64_t GetLong(std::string_view key) const override {
        // GetLong is const in the interface, yet the fake has to record which thread reads the
        // values, hence the cast. An unknown key reads as 0.
        const_cast<ScriptedServices*>(this)->fetchReadThread = std::this_thread::get_id();
        auto it = remote.find(key);
        return it != remote.end() ? it->second : 0;
    }
    void Join() override {
        if (mWorker.joinable()) mWorker.join();
    }
    // The worker uses this object's members, and destroying a joinable std::thread terminates the
    // program, so the thread is joined before the members go.
    ~ScriptedServices() override { Join(); }

    std::map<std::string, std::int64_t> defaults;

private:
    std::thread mWorker;
};

class AnalyticsMngTest : public DataFixture {
protected:
    engine::Engine mEngine;
    engine::headless::Runner mRunner{mEngine};

    // Ownership moves into Restart and the returned pointer only observes. Call it again after
    // another restart rather than keeping the old pointer, as the loop over fetch outcomes does.
    ScriptedServices* UseScripted() {
        auto s = std::make_unique<ScriptedServices>();
        ScriptedServices* raw = s.get();
        Restart(std::move(s));
        return raw;
    }
    static AnalyticsMng& S() { return AnalyticsMng::Instance(); }
    static bool Logged(const std::string& line) {
        // A named copy of the log makes begin and end belong to the same container. The match is
        // on the whole line, not on part of it.
        const auto log = S().GetServiceLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

TEST_F(AnalyticsMngTest, RemoteValuesArriveOnLaterFramesInTheSetUpOrder) {
    ASSERT_TRUE(engine::storage().write(LocalAppServices::REMOTE_FILE, R"({"NumOfLvlShowAds": 5, "NumOfInfinityLvlAds": 7})"));
    S().Init();
    // The value 2 is what the fields hold before any fetch. It differs from the registered
    // defaults (3 and 4) and from the file's 5 and 7, so each number tells which source was
    // applied.
    EXPECT_EQ(S().mNumOflvlShowAds, 2);
    EXPECT_EQ(S().mNumOfInfinitylvlShowAds, 2);

    S().WaitForServices();  // the dependency check's thread is done: defaults requested, nothing applied
    EXPECT_EQ(S().mNumOflvlShowAds, 2);
    EXPECT_EQ(S().GetServiceLog(), (std::vector<std::string>{"Services initialisation done", "RemotConfig Init Done"}));

    mRunner.step();  // the defaults' continuation, on the main thread: the fetch is asked for
    EXPECT_EQ(S().mNumOflvlShowAds, 2);
    EXPECT_TRUE(Logged("RemotConfig Fetching data..."));
    mRunner.step();  // the fetch's continuation
    EXPECT_EQ(S().mNumOflvlShowAds, 5);
    EXPECT_EQ(S().mNumOfInfinitylvlShowAds, 7);
    EXPECT_EQ(S().GetServiceLog(),
              (std::vector<std::string>{"Services initialisation done", "RemotConfig Init Done", "RemotConfig Fetching data...",
                                        "RemotConfig FetchComplete data...", "RemotConfig FetchComplete LastFetchStatus.Success... 7"}));
}

TEST_F(AnalyticsMngTest, LocalFetchValuesDefaultsTruncationAndDamage) {
    struct Case {
        const char* what;
        const char* file;  // nullptr: no file
        int lvlAds, infinityAds;
        bool failed;
    };
    // 4294967301 is 2^32 + 5, so keeping the low 32 bits gives 5. The damaged file gives 2 and 2,
    // not the defaults 3 and 4, because a failed fetch applies nothing.
    const Case cases[] = {
        {"no file: the registered defaults", nullptr, 3, 4, false},
        {"wider than 32 bits", R"({"NumOfLvlShowAds": 4294967301, "NumOfInfinityLvlAds": 6})", 5, 6, false},
        {"a key of the wrong type keeps its default", R"({"NumOfLvlShowAds": "five", "NumOfInfinityLvlAds": 9})", 3, 9, false},
        {"damaged file: the fetch fails, the values stay", "{not json", 2, 2, true},
    };
    for (const Case& c : cases) {
        // Each row needs fresh fields: without the restart the last row would find the 3 and 9
        // left by the row before it instead of 2 and 2.
        Restart();
        engine::storage().remove(LocalAppServices::REMOTE_FILE);
        if (c.file) {
            ASSERT_TRUE(engine::storage().write(LocalAppServices::REMOTE_FILE, c.file));
        }
        S().Init();
        S().WaitForServices();
        // One frame runs the defaults' continuation, which asks for the fetch, and the second runs
        // the fetch's continuation.
        mRunner.run_frames(2);
        EXPECT_EQ(S().mNumOflvlShowAds, c.lvlAds) << c.what;
        EXPECT_EQ(S().mNumOfInfinitylvlShowAds, c.infinityAds) << c.what;
        EXPECT_EQ(Logged("Fetch failed for unknown reason"), c.failed) << c.what;
    }
}

TEST_F(AnalyticsMngTest, FetchOutcomesOnlyLogAndKeepTheFields) {
    struct Case {
        FetchInfo info;
        const char* line;  // the line after "FetchComplete data...", or nullptr for none
    };
    // A failure whose reason is None adds no line, so the log then ends with the FetchComplete
    // line itself.
    const Case cases[] = {
        {{FetchStatus::Failure, FetchFailureReason::Throttled, 1800000000}, "Fetch throttled until 1800000000"},
        {{FetchStatus::Failure, FetchFailureReason::Error, 0}, "Fetch failed for unknown reason"},
        {{FetchStatus::Failure, FetchFailureReason::None, 0}, nullptr},
        {{FetchStatus::Pending, FetchFailureReason::None, 0}, "Latest Fetch call still pending."},
    };
    for (const Case& c : cases) {
        ScriptedServices* svc = UseScripted();
        svc->fetch = c.info;
        // The remote values are present even though the fetch did not succeed. If an outcome
        // applied them by mistake, the fields would show 9 instead of 2.
        svc->remote = {{"NumOfLvlShowAds", 9}, {"NumOfInfinityLvlAds", 9}};
        S().Init();
        S().WaitForServices();
        mRunner.run_frames(2);
        const auto log = S().GetServiceLog();
        ASSERT_FALSE(log.empty());
        ASSERT_TRUE(Logged("RemotConfig FetchComplete data..."));
        EXPECT_EQ(log.back(), c.line ? c.line : "RemotConfig FetchComplete data...");
        EXPECT_EQ(S().mNumOflvlShowAds, 2);
        EXPECT_EQ(S().mNumOfInfinitylvlShowAds, 2);
    }
}

TEST_F(AnalyticsMngTest, DefaultsAreRegisteredOffTheMainThreadAndValuesReadOnIt) {
    ScriptedServices* svc = UseScripted();
    svc->remote = {{"NumOfLvlShowAds", 6}, {"NumOfInfinityLvlAds", 8}};
    S().Init();
    S().WaitForServices();
    // The worker writes these fields without a lock, so they are read only after WaitForServices
    // has seen it finish.
    EXPECT_NE(svc->dependencyThread, std::this_thread::get_id());
    EXPECT_EQ(svc->defaults, (std::map<std::string, std::int64_t>{{"NumOfInfinityLvlAds", 4}, {"NumOfLvlShowAds", 3}}));
    mRunner.run_frames(2);
    EXPECT_EQ(svc->fetchReadThread, std::this_thread::get_id());
    EXPECT_EQ(S().mNumOflvlShowAds, 6);

    // A later failed fetch leaves the fetched values in place; every Init runs the whole sequence.
    svc->fetch = {FetchStatus::Failure, FetchFailureReason::Error, 0};
    // The same fake serves the second Init, and the log is not cleared in between, which is why
    // "RemotConfig Init Done" is counted twice below.
    S().Init();
    S().WaitForServices();
    mRunner.run_frames(2);
    EXPECT_EQ(S().mNumOflvlShowAds, 6);
    const auto log = S().GetServiceLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "RemotConfig Init Done"), 2);
}

TEST_F(AnalyticsMngTest, FailedDependencyCheckStopsTheSequence) {
    ScriptedServices* svc = UseScripted();
    svc->dependencyResult = 3;
    S().Init();
    S().WaitForServices();
    // One frame more than the normal sequence needs, so a continuation queued despite the failure
    // would have had time to show in the log or the fields.
    mRunner.run_frames(3);
    EXPECT_EQ(S().GetServiceLog(), (std::vector<std::string>{"Could not resolve all service dependencies: result code 3"}));
    EXPECT_TRUE(svc->defaults.empty());
    EXPECT_FALSE(svc->onToken);
    EXPECT_EQ(S().mNumOflvlShowAds, 2);
}

TEST_F(AnalyticsMngTest, PushMessagesAreOnlyLoggedAndTheTokenIsNot) {
    ScriptedServices* svc = UseScripted();
    S().Init();
    S().WaitForServices();
    // Calling an empty std::function throws, so the test stops here if Init did not install both
    // handlers.
    ASSERT_TRUE(svc->onToken && svc->onMessage);
    svc->onToken("secret-token-123");
    svc->onMessage("news@portal-legions");
    // Searches inside every line, since Logged would miss a token embedded in a longer message.
    for (const std::string& line : S().GetServiceLog()) EXPECT_EQ(line.find("secret-token-123"), std::string::npos);
    EXPECT_TRUE(Logged("Received a new message from: news@portal-legions"));
}

TEST_F(AnalyticsMngTest, EventsGoToTheLogOneObjectALine) {
    S().LogUserUnlockTroop(12);
    S().LogInfinityPurchase(ITEM_CASH, 3);
    S().LogUserPlayRolette(0, 250);
    std::ifstream in(engine::storage().path(AnalyticsMng::EVENTS_FILE));
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "TroopUnlock");
    EXPECT_EQ(lines[0]["param"], "ID_12");
    EXPECT_EQ(lines[0]["value"], 1);
    EXPECT_EQ(lines[1]["param"], "ID_ITEM_CASH");
    // The time stamp is compared with itself, so its value is free, while an extra key or a
    // different value in another field still fails.
    EXPECT_EQ(lines[2], (nlohmann::json{{"event", "PlayRoulette"}, {"param", "Reward_0"}, {"value", 250}, {"utc", lines[2]["utc"]}}));
}

// The events file is rotated at its cap (to "analytics.jsonl.1", the older one replaced), so a long
// life of events never fills the disk and the newest event is always in the live file.
TEST_F(AnalyticsMngTest, AFullEventsFileIsRotated) {
    // A cap this small makes forty events overflow the file, so rotation happens within the test.
    S().SetMaxEventsBytes(200);
    const std::filesystem::path file = engine::storage().path(AnalyticsMng::EVENTS_FILE);
    const std::filesystem::path older = file.string() + ".1";
    for (int i = 0; i < 40; ++i) S().LogUserUnlockTroop(i);
    EXPECT_TRUE(std::filesystem::exists(older));
    EXPECT_LT(std::filesystem::file_size(file), 200u + 100u);  // the cap and at most one line
    EXPECT_LT(std::filesystem::file_size(older), 200u + 100u);
    std::ifstream in(file);
    std::string last;
    for (std::string l; std::getline(in, l);) last = l;
    EXPECT_EQ(nlohmann::json::parse(last)["param"], "ID_39");
    // Rotation drops old lines from disk only; the in-memory list still holds all forty events.
    EXPECT_EQ(S().GetSentEvents().size(), 40u);
}

TEST_F(AnalyticsMngTest, ReachPointEventsAreSentOncePerInstallationAndOnlyForTheirStages) {
    // The second 4 is dropped because the first one stored FirsLvl_4 in the preferences. Stages 5
    // and 7 send nothing, and 5 is checked to leave no key behind.
    for (int stage : {2, 4, 4, 5, 7, 50}) S().LogUserReachPoint(stage);
    EXPECT_EQ(S().GetSentEvents(),
              (std::vector<AnalyticsMng::Event>{
                  {"UserReachPoint_2", "Lvl", 1}, {"UserReachPoint_4", "Lvl10", 1}, {"UserReachPoint_50", "Lvl10", 1}}));
    EXPECT_EQ(engine::prefs().get_int("FirsLvl_4"), 1);
    EXPECT_FALSE(engine::prefs().has_key("FirsLvl_5"));
}

TEST_F(AnalyticsMngTest, CastleWinSendsItsMilestoneAfterWinLvl) {
    // Stages 3 and 20 add a milestone event and 4 does not. Comparing whole vectors also fixes the
    // order, with WinLvl ahead of its milestone.
    for (int stage : {3, 4, 20}) S().LogCastleWinLvl(stage);
    EXPECT_EQ(S().GetSentEvents(),
              (std::vector<AnalyticsMng::Event>{
                  {"WinLvl", "lvl", 3}, {"Procsse_1", "lvl", 3}, {"WinLvl", "lvl", 4}, {"WinLvl", "lvl", 20}, {"Procsse_4", "lvl", 20}}));
}

TEST_F(AnalyticsMngTest, EveryNamedOperationSendsACatalogueEvent) {
    S().LogLvlUnlockEvent(4);
    S().LogLvlLoseEvent(4);
    S().LogUserUnlockTroop(1);
    S().LogUserUnlockPortal(2);
    S().LogUserPlayRolette(1, 5);
    S().LogUserPlayDoneDailyMission(8, 30);
    S().LogUserUnlockForm(3);
    for (const auto& e : S().GetSentEvents()) EXPECT_TRUE(AnalyticsMng::IsInCatalogue(e.name, e.param)) << e.name << " " << e.param;
    // These refusals show that the catalogue check can fail, without which the loop above would
    // prove little.
    EXPECT_FALSE(AnalyticsMng::IsInCatalogue("TroopUnlock", "ID_")) << "a prefix needs its id";
    EXPECT_FALSE(AnalyticsMng::IsInCatalogue("Fail_Lvl", "lvl"));
}

}  // namespace
