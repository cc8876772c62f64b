// Headless campaign battles: the built-in player wins the early stages with the starting profile
// and saves the win as the game does; a seed fixes the whole battle; a session recorded through
// the window's input path replays headless to the very same trace.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneCatalogue.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "engine/io/Storage.h"
#include "game/app/GameContext.h"
#include "game/app/GameScenes.h"
#include "game/battle/BoosterItemCtrl.h"
#include "game/battle/BoosterSystemCtrl.h"
#include "game/battle/GamePlaySceneBuilder.h"
#include "game/data/PlayerProfile.h"
#include "game/sim/AutoPlayer.h"
#include "game/sim/BattleSim.h"
#include "game/sim/BattleTraceLog.h"
#include "game/sim/ReplayFile.h"
#include "game/sim/ReplayRecorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test works in its own folder under the system's temporary one, removed again at the end.
// The tests share no other state through the fixture, so a battle starts from a saved profile only
// if its test reuses a folder.
class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::set_stderr_enabled(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run side by side in separate processes out
        // of each other's saves. Clearing the path first matters because process ids are reused,
        // and a folder left by an aborted run would otherwise supply an old profile.
        mRoot = fs::temp_directory_path() / ("pl_sim_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(mRoot);
    }
    void TearDown() override { fs::remove_all(mRoot); }

    // Creates the root too, as SetUp only clears it. The same name gives the same folder with its
    // contents, so runs that must both start fresh need different names.
    fs::path Dir(const std::string& name) {
        const fs::path d = mRoot / name;
        fs::create_directories(d);
        return d;
    }
    // Matches the text of a trace line rather than parsing it, so it relies on the trace having no
    // space after the colon. The closing quote is part of the pattern, which stops "spawn" from
    // also counting a longer event name that begins with it.
    static int Count(const std::vector<std::string>& trace, const std::string& event) {
        return static_cast<int>(std::count_if(
            trace.begin(), trace.end(), [&](const std::string& l) { return l.find("\"event\":\"" + event + "\"") != std::string::npos; }));
    }

    fs::path mRoot;
};

TEST_F(SimTest, WinsEarlyStagesWithTheStartingProfileAndSavesTheWin) {
    for (int stage : {1, 3}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        BattleSimOptions o;
        o.stage = stage;
        o.seed = 11;
        o.dataDir = Dir("stage" + std::to_string(stage));
        const BattleSimResult r = BattleSim::Run(o);
        // A battle that never ended has no outcome to judge, so the test stops here.
        ASSERT_TRUE(r.ended);
        EXPECT_TRUE(r.victory);
        EXPECT_TRUE(r.finished) << "the claim goes back to the main scene";
        EXPECT_GE(r.stars, 1);
        EXPECT_GT(r.enemiesKilled, 0);
        EXPECT_GT(r.gameTime, 1.0);
        EXPECT_GT(r.rewards.count("coins"), 0u);
        // The first win's cash bonus is the stage id.
        EXPECT_EQ(r.rewards.count("cash") ? r.rewards.at("cash") : 0, stage);
        EXPECT_EQ(Count(r.trace, "battle_start"), 1);
        EXPECT_EQ(Count(r.trace, "stage_end"), 1);
        EXPECT_TRUE(std::any_of(r.trace.begin(), r.trace.end(), [](const std::string& l) {
            return l.find("\"event\":\"stage_end\"") != std::string::npos && l.find("\"victory\":true") != std::string::npos;
        }));

        // Saved as the game saves it: a fresh load of the folder knows the win and its stars.
        engine::set_data_dir(o.dataDir);
        // The order matters: the data folder is set first, then a new context is made and the
        // profile loaded, so the stars checked below come from the files the run left behind.
        GameContext fresh;
        PlayerProfile::Instance().LoadData();
        const BattleSave* save = PlayerProfile::Instance().GetBattleSaveByID(stage);
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->mNumOfStar, r.stars);
    }
}

// Stage 5 with seed 1 is lost: the enemy's spawners retire at 40 s, keep producing, and the
// player's one open portal falls with enemy troops alive. It once ended as a paid victory.
TEST_F(SimTest, ALostStageIsNotShownOrPaidAsAVictory) {
    BattleSimOptions o;
    o.stage = 5;
    o.seed = 1;
    o.dataDir = Dir("stage5");
    const BattleSimResult r = BattleSim::Run(o);
    ASSERT_TRUE(r.ended);
    // The flag, the stars and the rewards are checked separately, so a loss that is flagged
    // rightly but still paid fails too.
    EXPECT_FALSE(r.victory);
    EXPECT_EQ(r.stars, 0);
    EXPECT_TRUE(r.rewards.empty());
    const auto end =
        std::find_if(r.trace.begin(), r.trace.end(), [](const std::string& l) { return l.find("\"stage_end\"") != std::string::npos; });
    // Must stay fatal, since the next check dereferences the iterator.
    ASSERT_NE(end, r.trace.end());
    EXPECT_NE(end->find("\"victory\":false"), std::string::npos) << *end;
}

TEST_F(SimTest, TheSameSeedPlaysTheSameBattle) {
    // The two runs differ only in their folder. With a shared one, the second would start from the
    // profile the first had saved and could play differently for that reason alone.
    auto run = [&](const std::string& dir, std::uint64_t seed) {
        BattleSimOptions o;
        o.stage = 3;
        o.seed = seed;
        o.dataDir = Dir(dir);
        return BattleSim::Run(o);
    };
    const BattleSimResult a = run("a", 5), b = run("b", 5);
    // Two empty traces would also be equal, so these floors make sure that a real fight is being
    // compared.
    ASSERT_GT(Count(a.trace, "spawn"), 10);
    ASSERT_GT(Count(a.trace, "death"), 5);
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.ToJson()["rewards"], b.ToJson()["rewards"]);
}

TEST_F(SimTest, AnAutoPlayedSessionReplaysToTheSameTrace) {
    BattleSimOptions o;
    o.stage = 3;
    o.seed = 9;
    o.dataDir = Dir("rec");
    o.record = true;
    const BattleSimResult rec = BattleSim::Run(o);
    ASSERT_TRUE(rec.recording.has_value());
    // Without recorded presses the replay would prove nothing about input, so at least five
    // pointer events are required.
    ASSERT_GT(rec.recording->pointers.size(), 4u);
    // Through the file, as a bug report would carry it.
    const ReplayFile file = ReplayFile::Parse(rec.recording->ToJson(), "rec.json");
    // Stage and seed are not set here because the replay takes them from the recording. The
    // options hold only a pointer to the file, which therefore has to outlive the run.
    BattleSimOptions p;
    p.replay = &file;
    p.dataDir = Dir("play");
    const BattleSimResult replay = BattleSim::Run(p);
    EXPECT_EQ(replay.trace, rec.trace);
    EXPECT_EQ(replay.victory, rec.victory);
    EXPECT_EQ(replay.stars, rec.stars);
}

// The window's loop: events are queued between steps, stamped with the frame whose input phase
// applies them, and a rendered frame runs zero, one or several fixed steps.
TEST_F(SimTest, AWindowRecordingReplaysHeadlessToTheSameTrace) {
    const int stage = 3;
    const fs::path dir = Dir("window");
    engine::set_data_dir(dir);
    GameContext window;
    // Declared outside the block so that the trace and the recording survive the window's engine,
    // which is destroyed before the headless run begins.
    std::vector<std::string> windowTrace;
    std::optional<ReplayFile> recording;
    {
        engine::EngineConfig cfg;
        cfg.seed = 424242;
        cfg.screen_width = 600;
        cfg.screen_height = 1000;
        engine::Engine eng(cfg);
        engine::SceneCatalogue scenes;
        GameScenes::AddBattle(scenes);
        GameScenes::AddStagePicker(scenes);
        scenes.install(eng);
        // The trace and the recorder are attached before the battle scene is loaded, so both are
        // in place from its first frame.
        BattleTraceLog trace(eng);
        ReplayRecorder recorder(stage, eng, dir);  // the window's on_engine hook
        GameScenes::PrepareStage(eng);
        eng.scenes().load(GamePlaySceneBuilder::SCENE, GamePlaySceneBuilder::StageParams(stage));

        // Six rendered frames run eight steps in all. The zero leaves queued events waiting for
        // the next rendered frame, and no two zeros are adjacent, so any two frames in a row run
        // at least one step.
        const int stepsPerRender[] = {1, 0, 2, 1, 3, 1};
        int render = 0;
        auto renderFrame = [&](const std::vector<engine::PointerEvent>& events) {
            for (const auto& ev : events) {
                eng.input().queue(ev);
                // The stamp has to be taken before the steps below move the clock. After a
                // rendered frame with no steps the clock has not moved, so the next one's events
                // get the same stamp.
                recorder.OnPointer(ReplayRecorder::NextFrame(eng), ev);
            }
            for (int i = 0; i < stepsPerRender[render % 6]; ++i) eng.step();
            ++render;
        };
        auto idle = [&](double seconds) {
            // Waits in engine frames, not rendered ones: 0.5 seconds is 30 frames. The last
            // rendered frame may run three steps, so the wait can end up to two frames late.
            const std::int64_t until = eng.clock().frame_count() + static_cast<std::int64_t>(seconds * 60.0);
            while (eng.clock().frame_count() < until) renderFrame({});
        };
        using T = engine::PointerEvent::Type;
        // A failed ASSERT in here leaves only the lambda, so the test goes on after a tap that
        // could not be made.
        auto tap = [&](engine::Entity* button) {
            ASSERT_NE(button, nullptr);
            const auto p = AutoPlayer::TapPoint(eng, *button);
            ASSERT_TRUE(p.has_value()) << button->name() << " cannot be pressed";
            // Press and release go into separate rendered frames with an empty one between them,
            // so at least one step always sees the button held down, even when the press falls on
            // a frame with no steps.
            renderFrame({{T::Move, *p, 0}, {T::Down, *p, 0}});
            renderFrame({});
            renderFrame({{T::Up, *p, 0}});
            idle(0.3);
        };
        idle(0.5);
        auto* boosters = eng.find("BoosterSystem")->get_component<BoosterSystemCtrl>();
        // Guards the front() call in the next statement, which is undefined on an empty list.
        ASSERT_FALSE(boosters->OfferedItems().empty());
        tap(&boosters->OfferedItems().front()->entity());
        tap(eng.find("Button_Play"));
        idle(2.0);
        // A drag across the field pans the camera, several moves arriving in one rendered frame.
        renderFrame({{T::Down, {300.f, 500.f}, 0}});
        // Both moves carry the same frame stamp, so the replay has to keep their order within a
        // frame as well.
        renderFrame({{T::Move, {280.f, 500.f}, 0}, {T::Move, {250.f, 502.f}, 0}});
        renderFrame({{T::Move, {200.f, 505.f}, 0}});
        renderFrame({{T::Up, {200.f, 505.f}, 0}});
        idle(3.0);
        tap(eng.find("Btn_SpawnSpd"));
        idle(8.0);
        tap(eng.find("Btn_Attack"));
        idle(20.0);
        // Taken while the engine is still alive, as the recorder and the trace were both built on
        // it.
        recording = recorder.Finish(eng);
        windowTrace = trace.Lines();
    }
    // These counts show that the taps reached the game. Two battles in which no press landed could
    // match just as well.
    ASSERT_GT(Count(windowTrace, "spawn"), 5);
    ASSERT_EQ(Count(windowTrace, "skill"), 1);
    ASSERT_EQ(Count(windowTrace, "attack_order"), 2);  // ours and the enemy's way

    const ReplayFile file = ReplayFile::Parse(recording->ToJson(), "window.json");
    EXPECT_EQ(file.seed, 424242u);
    EXPECT_EQ(file.width, 600);
    BattleSimOptions p;
    p.replay = &file;
    p.dataDir = Dir("replay");
    const BattleSimResult replay = BattleSim::Run(p);
    // The length is compared as well, because a replay that ran on after the last event could
    // still write the same lines.
    EXPECT_EQ(replay.frames, recording->frames);
    EXPECT_EQ(replay.trace, windowTrace);
}

// Each case but the last spoils one key of a valid file, so the key named in the error can only
// come from that change.
TEST(ReplayFileTest, BadFilesNameTheKey) {
    ReplayFile good;
    // 1.25 and 2.5 are exact in binary, so the round trip at the end can be compared with plain
    // equality.
    good.pointers.push_back({3, {engine::PointerEvent::Type::Down, {1.25f, 2.5f}, 0}});
    const std::string base = good.ToJson();
    // A null value removes the key and any other value replaces it, so this helper cannot write a
    // key that is itself null.
    auto with = [&](const std::string& key, const nlohmann::ordered_json& v) {
        auto j = nlohmann::ordered_json::parse(base);
        if (v.is_null())
            j.erase(key);
        else
            j[key] = v;
        return j.dump();
    };
    struct Case {
        std::string text, key;
    };
    // List entries are named by index from 0: frame 4 after frame 5 blames pointers[1], the entry
    // that breaks the order. Several large numbers would look valid once cut to 32 bits:
    // 4294967297 becomes stage 1, and 4294967836 becomes a width of 540. 1e39 is above the largest
    // float, about 3.4e38.
    const std::vector<Case> cases = {
        {with("seed", nullptr), "seed"},
        {with("format", "something-else"), "format"},
        {with("version", 99), "version"},
        {with("canvas", nlohmann::ordered_json::array({10, 10})), "canvas"},
        {with("pointers", nlohmann::ordered_json::parse(R"([[3,"tap",1,2,0]])")), "pointers[0]"},
        {with("pointers", nlohmann::ordered_json::parse(R"([[5,"down",1,2,0],[4,"up",1,2,0]])")), "pointers[1]"},
        {with("files", nlohmann::ordered_json{{"../p.abx", "x"}}), "files.../p.abx"},
        {with("files", nlohmann::ordered_json{{"/etc/passwd", "x"}}), "files./etc/passwd"},
        {with("ads", nlohmann::ordered_json::array({"maybe"})), "ads[0]"},
        // Numbers the reader would bend: cut to an int, or a float's infinity written back as null.
        {with("stage", 1099511627777LL), "stage"},
        {with("frames", nlohmann::ordered_json::parse("18446744073709551615")), "frames"},
        {with("canvas", nlohmann::ordered_json::array({4294967836LL, 960})), "canvas"},
        {with("pointers", nlohmann::ordered_json::parse(R"([[3,"down",1e300,2,0]])")), "pointers[0]"},
        {with("pointers", nlohmann::ordered_json::parse(R"([[3,"down",1,2,4294967296]])")), "pointers[0]"},
        {with("keys", nlohmann::ordered_json::parse(R"([[3,4294967323,true]])")), "keys[0]"},
        // Numbers that would run a replay for ever, wrap round an int or come back as null.
        {with("frames", 1000000000000000), "frames"},
        {with("frames", 1e15), "frames"},
        {with("frames", -1), "frames"},
        {with("fixed_step", 1e-9), "fixed_step"},
        {with("stage", 4294967297u), "stage"},
        {with("stage", 0), "stage"},
        {with("canvas", nlohmann::ordered_json::array({4294967360u, 960})), "canvas"},
        {with("pointers", nlohmann::ordered_json::parse(R"([[3,"down",1e39,2,0]])")), "pointers[0]"},
        {with("pointers", nlohmann::ordered_json::parse(R"([[3,"down",1,2,4294967296]])")), "pointers[0]"},
        {with("pointers", nlohmann::ordered_json::parse(R"([[-3,"down",1,2,0]])")), "pointers[0]"},
        {with("keys", nlohmann::ordered_json::parse(R"([[1,4294967296,true]])")), "keys[0]"},
        {with("resizes", nlohmann::ordered_json::parse(R"([[1,4294967360,960]])")), "resizes[0]"},
        // Refused as a whole document, before any tree is built.
        {"{\"ads\":" + std::string(200000, '[') + std::string(200000, ']') + "}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        try {
            ReplayFile::Parse(c.text, "bug.json");
            // Reached only when Parse did not throw. It is not fatal, so the remaining cases still
            // run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            // Only ContentError is caught, so any other exception fails the test.
            EXPECT_EQ(e.file(), "bug.json");
            EXPECT_EQ(e.key(), c.key);
        }
    }
    // And a good one comes back bit for bit.
    const ReplayFile back = ReplayFile::Parse(base, "good.json");
    ASSERT_EQ(back.pointers.size(), 1u);
    EXPECT_EQ(back.pointers[0].ev.position, good.pointers[0].ev.position);
    EXPECT_EQ(back.pointers[0].frame, 3);
}

}  // namespace
