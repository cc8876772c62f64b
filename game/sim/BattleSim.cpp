/*
 * Plays one campaign stage without a window and turns the outcome into JSON or a text summary. A
 * run sets up a fresh game context and engine, loads the battle scene, then steps frames until the
 * stage picker opens or the frame limit is reached; a replay goes on to its recorded frame count.
 * Input comes either from an AutoPlayer entity or from a replay's pointers, keys and resizes. The
 * battle's outcome arrives through the trace callback while frames run, whereas rewards are the
 * difference between two inventory snapshots taken around the loop.
 */
#include "game/sim/BattleSim.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneCatalogue.h"
#include "engine/io/Preferences.h"
#include "game/app/GameContext.h"
#include "game/app/GameScenes.h"
#include "game/battle/GamePlaySceneBuilder.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/features/DailyMissionSystem.h"
#include "game/menus/StagePickerCtrl.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/LocalAdsService.h"
#include "game/sim/AutoPlayer.h"
#include "game/sim/BattleTraceLog.h"
#include "game/sim/ReplayRecorder.h"
#include "platform/headless/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <sstream>

namespace {

// Each id below ITEM_COUNT gets an entry even when the player owns none, so two snapshots have the
// same keys and Run's before.at(id) cannot throw.
std::map<int, int> Holdings() {
    std::map<int, int> out;
    const Inventory& inv = PlayerProfile::Instance().GetInventoryProfile();
    for (int id = 0; id < ITEM_COUNT; ++id) out[id] = inv.GetQuantityById(static_cast<eITEM_ID>(id));
    return out;
}

// Gives 0 when the named entity or its commander component is missing, so a count has to be read
// while the commander can still be found.
int DeadOf(engine::Engine& e, const char* commander) {
    engine::Entity* o = e.find_any(commander);
    auto* c = o ? o->get_component<TheCommanderCtrl>() : nullptr;
    return c ? c->mTotalTroopDead : 0;
}

// Any text other than the two tested here counts as a skipped video.
LocalAdsService::AdScript ScriptOf(const std::string& s) {
    if (s == "watched") return LocalAdsService::AdScript::Watched;
    if (s == "not_ready") return LocalAdsService::AdScript::NotReady;
    return LocalAdsService::AdScript::Skipped;
}

}  // namespace

std::string BattleSim::ItemName(int id) {
    switch (id) {
        case ITEM_COIND:
            return "coins";
        case ITEM_CASH:
            return "cash";
        case ITEM_BOOK:
            return "books";
        case ITEM_INFINITY_GEM:
            return "infinity_gems";
        default:
            return "troop_card_" + std::to_string(id);
    }
}

nlohmann::ordered_json BattleSimResult::ToJson() const {
    nlohmann::ordered_json j;
    j["victory"] = victory;
    j["stars"] = stars;
    // Rounded to milliseconds: 12.34567 becomes 12.346.
    j["game_time"] = std::round(gameTime * 1000.0) / 1000.0;
    j["troops_lost"] = troopsLost;
    j["enemies_killed"] = enemiesKilled;
    j["rewards"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : rewards) j["rewards"][k] = v;
    j["wall_time"] = std::round(wallTime * 1000.0) / 1000.0;
    j["ended"] = ended;
    j["finished"] = finished;
    j["frames"] = frames;
    return j;
}

std::string BattleSimResult::Summary() const {
    std::ostringstream s;
    // Victory is looked at only once the stage has ended, so a run that hit the frame limit reads
    // "unfinished" and not "defeat".
    s << "outcome:        " << (!ended ? "unfinished" : victory ? "victory" : "defeat") << "\n";
    s << "stars:          " << stars << "\n";
    s << "game time:      " << std::round(gameTime * 10.0) / 10.0 << " s\n";
    s << "troops lost:    " << troopsLost << "\n";
    s << "enemies killed: " << enemiesKilled << "\n";
    s << "rewards:        ";
    if (rewards.empty()) s << "none";
    bool first = true;
    for (const auto& [k, v] : rewards) {
        // Only gains need a plus sign added, as a negative amount prints its own minus: "+30
        // coins, -2 books".
        s << (first ? "" : ", ") << (v > 0 ? "+" : "") << v << " " << k;
        first = false;
    }
    s << "\nwall time:      " << std::round(wallTime * 1000.0) / 1000.0 << " s (" << frames << " frames)\n";
    return s.str();
}

BattleSimResult BattleSim::Run(const BattleSimOptions& o) {
    const auto wallStart = std::chrono::steady_clock::now();
    BattleSimResult r;
    const ReplayFile* replay = o.replay;
    const int stage = replay ? replay->stage : o.stage;

    // The recorded save has to be in the folder before anything below reads the profile from it.
    if (replay) replay->RestoreDataDir(o.dataDir);
    engine::set_data_dir(o.dataDir);
    // A context of its own, as a fresh process has: a second run in one process starts from the
    // same state, and the caller's context is untouched.
    GameContext run;

    engine::EngineConfig cfg;
    cfg.seed = replay ? replay->seed : o.seed;
    cfg.screen_width = replay ? replay->width : o.width;
    cfg.screen_height = replay ? replay->height : o.height;
    // Without a replay the engine config keeps its default step.
    if (replay) cfg.fixed_step = replay->fixed_step;
    engine::Engine eng(cfg);

    std::optional<ReplayRecorder> recorder;
    // A replay is never recorded again, even when both options are set.
    if (o.record && !replay) recorder.emplace(stage, eng, o.dataDir);

    // Declared after the engine it refers to, so it is destroyed first and its sink is gone before
    // the engine is.
    BattleTraceLog trace(eng);
    // Set before the scene loads and called from inside a frame. The losses are read here, at the
    // moment the stage ends, and not after the loop, when the battle scene may have given way to
    // the stage picker.
    trace.mOnEvent = [&](std::string_view event, const nlohmann::json& fields) {
        if (event != "stage_end") return;
        r.ended = true;
        r.victory = fields.value("victory", false);
        r.stars = fields.value("stars", 0);
        r.gameTime = trace.SinceStart();
        r.troopsLost = DeadOf(eng, "TheCommander");
        r.enemiesKilled = DeadOf(eng, "EnemyCommander");
    };

    engine::SceneCatalogue scenes;
    GameScenes::AddBattle(scenes);
    GameScenes::AddStagePicker(scenes);
    scenes.install(eng);
    GameScenes::PrepareStage(eng);
    eng.scenes().load(GamePlaySceneBuilder::SCENE, GamePlaySceneBuilder::StageParams(stage));
    // Taken before the first step, so whatever is gained or spent while frames run shows up in the
    // rewards.
    const std::map<int, int> before = Holdings();

    std::vector<std::string> ads;
    if (replay) {
        ads = replay->ads;
    } else {
        for (int i = 0; i < 8; ++i) ads.push_back(o.watchAds ? "watched" : "skipped");
    }
    if (engine::Entity* a = eng.find_any("OveltaAds"))
        if (auto* video = a->get_component<LocalAdsService>()) {
            std::vector<LocalAdsService::AdScript> script;
            script.reserve(ads.size());
            for (const auto& s : ads) script.push_back(ScriptOf(s));
            video->SetScript(script);
        }
    // The recording keeps the same list the ad service was given, so its replay meets the same ad
    // outcomes.
    if (recorder) recorder->SetAds(ads);

    engine::headless::Runner runner(eng);
    std::size_t nextKey = 0, nextResize = 0;
    if (replay) {
        // Pointer events go to the runner all at once, each with its frame; resizes and keys are
        // fed by the loop below.
        for (const auto& p : replay->pointers) runner.script({p.frame, p.ev});
    } else {
        eng.build([&] {
            auto* player = eng.create("AutoPlayer")->add_component<AutoPlayer>();
            player->mWatchAds = o.watchAds;
            if (recorder) player->mOnEvent = [&](std::int64_t f, const engine::PointerEvent& ev) { recorder->OnPointer(f, ev); };
        });
    }

    // The time limit becomes a frame count, cut to a whole number: 1800 s at a step of 0.02 s
    // would be 90000 frames. A replay runs for its recorded frames instead.
    const std::int64_t limit = replay ? replay->frames : static_cast<std::int64_t>(o.maxGameSeconds / eng.clock().fixed_step());
    while (eng.clock().frame_count() < limit) {
        const std::int64_t next = eng.clock().frame_count() + 1;
        if (replay) {
            // Input is handed over just before the step that makes its frame: an entry for frame 5
            // goes in while the count is 4. Several entries for one frame go in together, in their
            // stored order.
            while (nextResize < replay->resizes.size() && replay->resizes[nextResize].frame <= next) {
                eng.set_screen_size(replay->resizes[nextResize].width, replay->resizes[nextResize].height);
                ++nextResize;
            }
            while (nextKey < replay->keys.size() && replay->keys[nextKey].frame <= next) eng.input().queue(replay->keys[nextKey++].ev);
        }
        runner.step();
        // Reaching the stage picker ends an auto-played run, but a replay carries on so that input
        // recorded after that point is still played.
        if (eng.scenes().active_scene() == StagePickerCtrl::SCENE) {
            r.finished = true;
            if (!replay) break;
        }
    }
    r.frames = eng.clock().frame_count();
    const std::map<int, int> after = Holdings();
    // Items whose count did not change are left out, and a loss stays negative: 120 before and 150
    // after gives 30.
    for (const auto& [id, n] : after)
        if (const int d = n - before.at(id); d != 0) r.rewards[ItemName(id)] = d;
    if (recorder) r.recording = recorder->Finish(eng);
    r.trace = trace.TakeLines();
    r.wallTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return r;
}
