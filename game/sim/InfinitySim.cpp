/*
 * Runs one Infinity session from start to finish and sums it up. Run sets up a context, an engine
 * and a trace, loads the scene, adds the auto-player and steps until the player reports an
 * outcome, disappears or a time limit passes. The per-level results come from the trace's events:
 * a start event appends an entry and an end event fills in the last one. Gains are differences
 * between the items held before the scene loads and after the loop. ToJson and Summary then
 * present the same result for programs and for people.
 */
#include "game/sim/InfinitySim.h"

#include <chrono>
#include <cmath>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/SceneCatalogue.h"
#include "engine/io/Preferences.h"
#include "game/app/GameContext.h"
#include "game/app/GameScenes.h"
#include "game/app/InfinityBattleScene.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/sim/BattleTraceLog.h"
#include "game/sim/InfinityAutoPlayer.h"
#include "platform/headless/HeadlessRunner.h"

namespace {
int Held(eITEM_ID item) { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(item); }

// To a whole number of `unit`s, divided back by the count of units in one (so 0.001 gives
// milliseconds that print without binary noise: 206.95, not 206.95000000000002).
double Rounded(double v, double unit) {
    // 1.0 / 0.001 need not be exactly 1000, so the count is rounded to a whole number first. The
    // unit must therefore be one over a whole number, as 0.001 and 0.1 are.
    const double perOne = std::round(1.0 / unit);
    return std::round(v * perOne) / perOne;
}
}  // namespace

nlohmann::ordered_json InfinitySimResult::ToJson() const {
    nlohmann::ordered_json j;
    j["levels_won"] = levelsWon;
    j["best_level"] = bestLevel;
    j["gems"] = gems;
    j["coins"] = coins;
    j["game_time"] = Rounded(gameTime, 0.001);
    j["wall_time"] = Rounded(wallTime, 0.001);
    j["cash"] = cash;
    j["defeated"] = defeated;
    j["stalled"] = stalled;
    j["frames"] = frames;
    // Made an array explicitly, so a run without levels prints [] and not null.
    nlohmann::ordered_json levelList = nlohmann::ordered_json::array();
    for (const InfinityLevelResult& l : levels)
        levelList.push_back({{"level", l.level},
                             {"victory", l.victory},
                             {"seconds", Rounded(l.seconds, 0.001)},
                             {"enemies", l.enemies},
                             {"player_troops", l.playerTroops},
                             {"coins", l.coins},
                             {"gems", l.gems}});
    j["levels"] = levelList;
    return j;
}

std::string InfinitySimResult::Summary() const {
    std::ostringstream s;
    // A defeat is named ahead of a stall, and a run that reached its goal gets no remark.
    s << "levels won:  " << levelsWon << (defeated ? " (then lost)" : stalled ? " (then a level did not end)" : "") << "\n";
    s << "best level:  " << bestLevel << "\n";
    for (const InfinityLevelResult& l : levels)
        s << "  level " << l.level << ": " << (l.victory ? "won " : "lost") << " in " << Rounded(l.seconds, 0.1) << " s, " << l.enemies
          << " enemies, " << l.playerTroops << " troops left" << (l.victory ? ", +" + std::to_string(l.coins) + " coins" : "") << "\n";
    // A negative number prints its own minus, so only zero and gains need the plus: +30, but -30.
    s << "gained:      " << coins << " coins, " << gems << " Infinity gems, " << (cash >= 0 ? "+" : "") << cash << " cash\n";
    s << "game time:   " << Rounded(gameTime, 0.1) << " s\n";
    s << "wall time:   " << Rounded(wallTime, 0.001) << " s (" << frames << " frames)\n";
    return s.str();
}

InfinitySimResult InfinitySim::Run(const InfinitySimOptions& o) {
    const auto wallStart = std::chrono::steady_clock::now();
    InfinitySimResult r;
    // Set before the context is built, so that whatever the context loads is looked for in this
    // run's folder.
    engine::set_data_dir(o.dataDir);
    // A context of its own, as a fresh process has.
    GameContext run;

    engine::EngineConfig cfg;
    cfg.seed = o.seed;
    cfg.screen_width = o.width;
    cfg.screen_height = o.height;
    engine::Engine eng(cfg);

    BattleTraceLog trace(eng, "level_start");
    // Negative while no level is running, which switches off the per-level time limit in the loop
    // below.
    double levelStarted = -1.0;
    trace.mOnEvent = [&](std::string_view event, const nlohmann::json& f) {
        if (event == "level_start") {
            levelStarted = eng.clock().time();
            InfinityLevelResult l;
            l.level = f.value("level", 0);
            l.enemies = f.value("enemies", 0);
            r.levels.push_back(l);
        } else if (event == "level_end" && !r.levels.empty()) {
            InfinityLevelResult& l = r.levels.back();
            l.victory = f.value("victory", false);
            l.seconds = f.value("seconds", 0.0);
            l.coins = f.value("coins", 0);
            l.gems = f.value("gems", 0);
            l.playerTroops = f.value("player_troops", 0);
            levelStarted = -1.0;
        }
    };

    engine::SceneCatalogue scenes;
    InfinityBattleScene::Add(scenes);
    GameScenes::AddStagePicker(scenes);
    scenes.install(eng);
    InfinityBattleScene::Prepare(eng);
    // Read before the scene loads, so everything gained or spent from then on shows in the
    // differences.
    const int gems0 = Held(ITEM_INFINITY_GEM), coins0 = Held(ITEM_COIND), cash0 = Held(ITEM_CASH);
    eng.scenes().load(InfinityBattleScene::SCENE);

    InfinityAutoPlayer* player = nullptr;
    eng.build([&] {
        player = eng.create("InfinityAutoPlayer")->add_component<InfinityAutoPlayer>();
        player->mLevels = o.levels;
        player->mBaseTroop = o.baseTroop;
    });
    // The Ref turns empty when the player is destroyed with its scene, where the raw pointer would
    // dangle.
    engine::Ref<InfinityAutoPlayer> watch = player;

    engine::headless::Runner runner(eng);
    const double step = eng.clock().fixed_step();
    for (;;) {
        runner.step();
        if (!watch) break;  // the scene went away
        // The outcome is tested before the limits, so a run that finishes on the last permitted
        // frame is not marked as stalled.
        if (watch->GetOutcome() != InfinityAutoPlayer::Outcome::Playing) break;
        if (levelStarted >= 0.0 && eng.clock().time() - levelStarted > o.maxLevelSeconds) {
            r.stalled = true;
            break;
        }
        // Between levels nothing waits on the game's clock for long; a run that stops moving there is stuck.
        if (static_cast<double>(eng.clock().frame_count()) * step > o.maxLevelSeconds * (o.levels + 2)) {
            r.stalled = true;
            break;
        }
    }
    r.frames = eng.clock().frame_count();
    // If the player has gone, the wins read 0 and the run is not called a defeat, though the level
    // entries gathered so far remain.
    r.levelsWon = watch ? watch->LevelsWon() : 0;
    r.defeated = watch && watch->GetOutcome() == InfinityAutoPlayer::Outcome::Defeated;
    // A level cut off by a limit never got its end event, so its seconds are still 0 and add
    // nothing.
    for (const InfinityLevelResult& l : r.levels) r.gameTime += l.seconds;
    r.bestLevel = PlayerProfile::Instance().GetHighestInfinity();
    r.gems = Held(ITEM_INFINITY_GEM) - gems0;
    r.coins = Held(ITEM_COIND) - coins0;
    r.cash = Held(ITEM_CASH) - cash0;
    r.trace = trace.TakeLines();
    r.wallTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return r;
}
