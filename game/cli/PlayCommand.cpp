/*
 * Turns the `play` command line into one windowed session. Parsing fills a single options struct;
 * the handler then applies the global options, builds the scene catalogue, turns away bad input,
 * and only after that describes the session to the SDL loop as settings plus a set of hooks. The
 * hooks share the recorder and the built-in players, which are locals of the function that starts
 * the loop, so they work only while that function is running. A build without SDL makes the same
 * checks and then reports that it has no window.
 */
#include "game/cli/Commands.h"

#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/app/CastleSceneBuilder.h"
#include "game/app/GameScenes.h"
#include "game/app/InfinityBattleScene.h"
#include "game/battle/GamePlaySceneBuilder.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/sim/AutoPlayer.h"
#include "game/sim/CastleRun.h"
#include "game/sim/InfinityAutoPlayer.h"
#include "game/sim/ReplayRecorder.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

#ifdef PL_HAVE_SDL
#include "platform/sdl/SdlApp.h"
#endif

namespace cli {

namespace {

struct PlayOptions {
    std::string scene;
    std::string screenshot;
    int frames = 30;
    std::string size = "540x960";
    bool overlay = false;
    bool fullscreen = false;
    bool gles = false;
    bool list = false;
    int stage = 0;           // --stage: straight into that stage's battle
    std::uint64_t seed = 0;  // --seed: 0 picks one (a recording keeps it)
    std::string record;      // --record: the session as a replay file
    bool autoplay = false;   // --autoplay: the built-in player plays (screenshots, demos)
    bool castle = false;     // --castle: the castle-defence mode
    bool infinity = false;   // --infinity: straight into the Infinity mode
};

// Everything the user can get wrong is checked before a window exists, and each refusal returns
// kBadInput with its reason on stderr. A listing of the scenes comes ahead of those checks, so it
// works whatever --size or --stage say. A seed drawn for the session is made odd and is therefore
// never 0, the value that stands for "none given".
int run_play(const PlayOptions& p) {
    if (const int code = ApplyGlobals("portal-legions play: ")) return code;
    engine::SceneCatalogue scenes;
    AddPlayScenes(scenes);
    if (p.list) {
        for (const auto& e : scenes.entries())
            std::cout << e.name << (e.name == scenes.start() ? " (start)" : "") << (e.about.empty() ? "" : "  " + e.about) << "\n";
        return kOk;
    }
    // The battle table is loaded here only if nothing has loaded it yet, since the stage must be
    // looked up before the window opens. Stage 0 means that no stage was asked for, and such a
    // session cannot be recorded.
    if (p.stage > 0) {
        if (!BattleConfigMng::Instance().IsInitDone()) BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
        if (!BattleConfigMng::Instance().GetBattleById(p.stage)) {
            std::cerr << "portal-legions play: there is no stage " << p.stage << " in " << GlobalDefine::BATTLE_CONFIG_FILE << ".json\n";
            return kBadInput;
        }
    } else if (!p.record.empty()) {
        std::cerr << "portal-legions play: --record needs --stage N (a recording starts with its battle)\n";
        return kBadInput;
    }
    int w = 0, h = 0;
    char tail = 0;
    // The trailing %c catches leftovers: "540x960" converts two fields and passes, "540x960px"
    // converts three and "540" only one, so both are refused.
    if (std::sscanf(p.size.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
        std::cerr << "portal-legions play: --size must look like 540x960 (64 to 8192 pixels a side), not \"" << p.size << "\"\n";
        return kBadInput;
    }
#ifdef PL_HAVE_SDL
    platform::sdl::AppOptions o;
    o.width = w;
    o.height = h;
    o.scene = p.scene;
    o.content = engine::resources::content_root();
    o.overlay = p.overlay;
    o.fullscreen = p.fullscreen;
    o.gles = p.gles;
    // The frame count is handed over only together with a screenshot path; otherwise the window's
    // own default stands.
    if (!p.screenshot.empty()) {
        o.screenshot = p.screenshot;
        o.frames = p.frames;
    }
    // A seed of its own per session unless asked: a recording keeps whichever it was.
    o.seed = p.seed != 0 ? p.seed : static_cast<std::uint64_t>(std::random_device{}()) | 1u;
    if (p.castle) o.scene = CastleSceneBuilder::SCENE;
    if (p.stage > 0) {
        // A stage opens the battle scene, or one of its previews when one is asked for.
        const std::string battle(GamePlaySceneBuilder::SCENE);
        // The dot matters: only a name that continues the battle scene's name with "." counts as a
        // preview and is kept. Any other scene given along with --stage is replaced by the battle
        // itself.
        if (p.scene.rfind(battle + ".", 0) != 0) o.scene = battle;
        o.scene_params = GamePlaySceneBuilder::StageParams(p.stage);
    }
    // The Infinity mode, or one of its previews given with --scene.
    const bool infinity = p.infinity || o.scene.rfind(InfinityBattleScene::SCENE, 0) == 0;
    // A --scene that already begins with the Infinity scene's name is left alone, so a preview
    // stays selected; anything else gives way to the mode's main scene.
    if (p.infinity && o.scene.rfind(InfinityBattleScene::SCENE, 0) != 0) o.scene = InfinityBattleScene::SCENE;
    // The built-in player, when asked, joins every battle of the session (its touches recorded with
    // the mouse's when the session is).
    std::unique_ptr<engine::Object> autoplay;
    std::unique_ptr<engine::Object> infinityAutoplay;
    // Runs from the engine hook, as the players need a live engine. The returned objects are
    // stored in the two pointers above so that they last for the whole session instead of ending
    // with this call.
    const auto startAutoplay = [&](engine::Engine& e) {
        if (!p.autoplay) return;
        if (p.castle) {
            autoplay = CastleAutoPlayer::PlayEveryBattle(e);
            return;
        }
        // o.on_pointer is read when the engine starts, not when this lambda is written. By then
        // the recording block below has installed its own hook, which is how the player's touches
        // reach the recorder.
        autoplay = AutoPlayer::PlayEveryBattle(e, false, o.on_pointer);
        infinityAutoplay = InfinityAutoPlayer::PlayEveryRun(e);
    };
    // A battle's preview opens the battle scene without --stage: it needs the stage prepared too
    // (the profile read, the battlefield made), or the field comes up without its portals.
    const bool battleScene = p.scene.rfind(GamePlaySceneBuilder::SCENE, 0) == 0;
    // stage and battleScene are copied in, while startAutoplay and infinity are reached by
    // reference.
    o.on_engine = [&, stage = p.stage, battleScene](engine::Engine& e) {
        startAutoplay(e);
        if (stage > 0 || battleScene) GameScenes::PrepareStage(e);
        if (infinity) InfinityBattleScene::Prepare(e);
    };
    // Empty until the engine hook creates it. The other hooks hold a reference to this pointer
    // rather than a copy, so they see the recorder once it exists, and they test it first because
    // input or a resize may come earlier.
    std::shared_ptr<ReplayRecorder> recorder;
    if (!p.record.empty()) {
        const int stage = p.stage;
        const std::string file = p.record;
        o.on_pointer = [&recorder](std::int64_t f, const engine::PointerEvent& ev) {
            if (recorder) recorder->OnPointer(f, ev);
        };
        // Replaces the engine hook set above as a whole, so it has to start the built-in player
        // and prepare the stage itself. The Infinity step is not needed, because a recording
        // requires a stage and a stage always leads to a battle scene.
        o.on_engine = [&recorder, &startAutoplay, stage](engine::Engine& e) {
            // The save files as the battle finds them, before it changes any.
            recorder = std::make_shared<ReplayRecorder>(stage, e, engine::storage().root());
            startAutoplay(e);
            GameScenes::PrepareStage(e);
        };
        o.on_key = [&recorder](std::int64_t f, const engine::KeyEvent& ev) {
            if (recorder) recorder->OnKey(f, ev);
        };
        o.on_resize = [&recorder](std::int64_t f, int rw, int rh) {
            if (recorder) recorder->OnResize(f, rw, rh);
        };
        // An exception from saving is caught and told here, so it does not travel up through the
        // window loop.
        o.on_exit = [&recorder, file](engine::Engine& e) {
            if (!recorder) return;
            try {
                recorder->Save(file, e);
                std::cerr << file << ": recorded " << recorder->Finish(e).pointers.size() << " pointer events over "
                          << e.clock().frame_count() << " frames\n";
            } catch (const std::exception& ex) {
                std::cerr << "portal-legions play: " << ex.what() << "\n";
            }
        };
    }
    // The hooks refer to locals of this function, so nothing may keep or call them after this
    // returns.
    return platform::sdl::run_app(o, scenes, std::cerr);
#else
    std::cerr << "portal-legions play: this build has no window (configured with PL_BUILD_SDL=OFF); "
                 "'sim' runs battles without one\n";
    return kFailed;
#endif
}

}  // namespace

// Uses fresh defaults rather than the struct that RegisterPlay binds, so the window opens at
// 540x960 with a drawn seed and no mode selected.
int PlayDefault() { return run_play(PlayOptions{}); }

// The options are static because CLI11 keeps references to them and writes them during parsing,
// after this function has returned. The handler captures nothing and reads the same struct.
void RegisterPlay(CLI::App& app) {
    static PlayOptions p;
    auto* cmd = app.add_subcommand("play", "Open the game window (the default)");
    cmd->add_option("--scene", p.scene, "Scene to start in (see --list-scenes)");
    auto* shot = cmd->add_option("--screenshot", p.screenshot, "Render --frames frames in a hidden window, write this PNG and quit");
    cmd->add_option("--frames", p.frames, "Frames to render before the screenshot (default 30)")
        ->check(WholeNumber(1, 100000))
        ->needs(shot);
    cmd->add_option("--size", p.size, "Window size in pixels, WIDTHxHEIGHT (default 540x960, a phone held upright)");
    cmd->add_flag("--overlay", p.overlay, "Show the developer overlay from the start (F3 toggles it)");
    cmd->add_flag("--fullscreen", p.fullscreen, "Start full screen (F11 toggles it)");
    cmd->add_flag("--gles", p.gles, "Draw through OpenGL ES 3.0, as a phone does, instead of desktop OpenGL 3.3");
    cmd->add_flag("--list-scenes", p.list, "List the scenes and exit");
    cmd->add_option("--stage", p.stage, "Start straight in this campaign stage")->check(WholeNumber(1));
    cmd->add_option("--seed", p.seed, "Random seed of the session (default: a new one each time)")->check(WholeNumber(0, kAnySeed));
    cmd->add_option("--record", p.record, "Record the session (seed, canvas, input) as a replay for `sim --replay`");
    // Excluding by name looks the other option up at once, so --stage, --scene and --record have
    // to be added before this line.
    cmd->add_flag("--castle", p.castle, "Open the castle-defence mode")->excludes("--stage")->excludes("--scene")->excludes("--record");
    cmd->add_flag("--autoplay", p.autoplay, "Let the built-in player play the battle (for screenshots and demos)");
    cmd->add_flag("--infinity", p.infinity, "Start straight in the Infinity mode (--scene picks one of its previews)")->excludes("--stage");
    SetHandler(*cmd, [] { return run_play(p); });
}

}  // namespace cli
