/*
 * Plays the campaign's opening headless in two consecutive starts over one data folder and records
 * what each start showed. Every start builds its own engine and runner, which wait by stepping
 * frames until a condition holds or a frame budget runs out, so a missing button or scene ends as
 * a recorded failure instead of a hang. The first start goes from the opening scene to the map,
 * through one battle and back to the map. The second runs only when the first succeeded; it reads
 * the map again and tries PLAY. Both write into the same result.
 */
#include "game/sim/CampaignRun.h"

#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Ui.h"
#include "game/app/AppScenes.h"
#include "game/app/GameContext.h"
#include "game/app/GameMng.h"
#include "game/app/GameScenes.h"
#include "game/app/MainGameSceneBuilder.h"
#include "game/battle/BattlefieldMng.h"
#include "game/battle/GamePlaySceneBuilder.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/PlayerProfile.h"
#include "game/features/DailyMissionSystem.h"
#include "game/features/RewardPathSystem.h"
#include "game/features/RouletteSystem.h"
#include "game/features/TutMng.h"
#include "game/menus/FirstOpenTutorial.h"
#include "game/menus/GameLevelInfo.h"
#include "game/menus/MainMenu.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/SocialManager.h"
#include "game/sim/AutoPlayer.h"
#include "game/sim/BattleTraceLog.h"
#include "platform/headless/HeadlessRunner.h"

namespace {

constexpr int kSceneFrames = 60 * 30;  // a scene change (with its held-back load) within 30 s
constexpr int kTapFrames = 60 * 10;    // a button shows and can be pressed within 10 s

// A null root gives null, as does a name that is not found, so lookups can be nested without a
// check at each level.
engine::Entity* Under(engine::Entity* root, std::string_view name) {
    if (!root) return nullptr;
    engine::Transform* t = root->transform().find_deep(name);
    return t ? &t->entity() : nullptr;
}

// One start of the program: its engine, its scenes and a hand on the screen.
class Start {
public:
    // The result is kept by reference, so it has to outlive this object. The engine is made before
    // the runner, which is bound to it.
    Start(const CampaignRunOptions& o, CampaignRunResult& r) : mResult(r) {
        engine::EngineConfig cfg;
        cfg.seed = o.seed;
        cfg.screen_width = o.width;
        cfg.screen_height = o.height;
        mEngine = std::make_unique<engine::Engine>(cfg);
        mRunner = std::make_unique<engine::headless::Runner>(*mEngine);
        // Read after the data folder is in place: the start scene follows the saved preference.
        engine::SceneCatalogue scenes;
        // A caller's scenes replace the game's own set; the two are not combined.
        if (o.addScenes) {
            o.addScenes(scenes);
        } else {
            CampaignRun::AddGameScenes(scenes);
        }
        scenes.install(*mEngine);
        mStartScene = scenes.start();
    }
    // The frame count is read while the engine still exists, and the runner goes before the engine
    // it refers to. Adding to the total sums both starts, and a start that fails early still
    // counts, since leaving the lambda destroys it.
    ~Start() {
        mResult.frames += mEngine->clock().frame_count();
        mRunner.reset();
        mEngine.reset();
    }

    engine::Engine& E() { return *mEngine; }
    const std::string& StartScene() const { return mStartScene; }
    std::string Active() const { return mEngine->scenes().active_scene(); }

    void Open() {
        mEngine->scenes().load(mStartScene);
        mRunner->step();
    }
    bool RunUntil(const std::function<bool()>& done, int frames) { return mRunner->run_until(done, frames); }
    // The default budget is 60 * 30 = 1800 frames. The way back from a battle passes a longer one.
    bool RunUntilScene(std::string_view scene, int frames = kSceneFrames) {
        return RunUntil([&] { return Active() == scene; }, frames);
    }

    // Waits until `find` gives a button a finger can press, then presses it.
    bool Tap(const std::function<engine::Entity*()>& find, int frames = kTapFrames) {
        // Rewritten on each check, so the tap goes where the button was on the frame that ended
        // the wait, even if it was moving before.
        std::optional<glm::vec2> at;
        const bool ready = RunUntil(
            [&] {
                engine::Entity* b = find();
                at = b ? AutoPlayer::TapPoint(*mEngine, *b) : std::nullopt;
                return at.has_value();
            },
            frames);
        if (!ready) return false;
        // The tap is placed one frame past the current count, such as 101 when the count is 100,
        // and two frames are run so that it lies behind the caller's next look. True means the tap
        // was sent; whether it had an effect shows only in what the caller waits for next.
        mRunner->tap(mEngine->clock().frame_count() + 1, *at);
        mRunner->run_frames(2);
        return true;
    }

    // The first opening's tutorial, while it covers the map.
    TutMng* FirstOpenTutorialShown() {
        // A missing object, a missing component and a hidden menu all give null, so "not there"
        // and "finished" look the same to callers.
        engine::Entity* obj = mEngine->find_any(FirstOpenTutorial::OBJECT_NAME);
        auto* tut = obj ? obj->get_component<TutMng>() : nullptr;
        return tut && tut->mTutMenu && tut->mTutMenu->active_in_hierarchy() ? tut : nullptr;
    }
    // Follows it as a player does: a tap on each element it highlights, until it is gone.
    bool FollowFirstOpenTutorial() {
        // The tutorial is looked up anew in each round, because a tap may have ended it. Eight
        // taps bound the loop; after the eighth it counts as followed only if the tutorial is
        // gone.
        for (int taps = 0; taps < 8; ++taps) {
            TutMng* tut = FirstOpenTutorialShown();
            if (!tut) return true;
            std::optional<glm::vec2> at;
            const bool ready = RunUntil(
                [&] {
                    TutMng* t = FirstOpenTutorialShown();
                    // Ends the wait with no tap point set, which the code after it reads as the
                    // tutorial having closed by itself.
                    if (!t) return true;
                    engine::Entity* el = t->mCurrentObjectUI.get();
                    auto* rt = el ? engine::ui::RectTransform::of(*el) : nullptr;
                    if (!rt || !t->mTapArea || !t->mTapArea->is_interactable()) return false;
                    // Readiness is judged by the tap area, but the tap goes to the centre of the
                    // highlighted element.
                    at = rt->screen_rect().center();
                    return true;
                },
                kTapFrames);
            if (!ready) return false;
            if (!at) return true;
            mRunner->tap(mEngine->clock().frame_count() + 1, *at);
            mRunner->run_frames(2);
        }
        return !FirstOpenTutorialShown();
    }

    // The kept main page (a later load's copy removes itself).
    MainMenu* Map() {
        // The page under the shell's canvas is preferred, since a search of the whole engine could
        // return a freshly loaded copy instead. That search is only the fallback.
        GameMng* shell = GameMng::Instance();
        engine::Entity* page = shell ? Under(shell->mMainSceneCanvas.get(), MainMenu::OBJECT_NAME) : nullptr;
        if (!page) page = mEngine->find_any(MainMenu::OBJECT_NAME);
        return page ? page->get_component<MainMenu>() : nullptr;
    }
    // True means more than a visible page: the stage's node has a point that a tap can reach now.
    bool MapUp(int stage) {
        MainMenu* m = Map();
        if (!m || !m->IsBuilt() || !m->entity().active_in_hierarchy()) return false;
        engine::Entity* icon = m->GetStageIcon(stage);
        return icon && AutoPlayer::TapPoint(*mEngine, *icon).has_value();
    }

    // Reads the map as it stands, without waiting, so callers first run frames until the map is
    // up. With no map all fields keep their defaults. playOpens is not set here, because finding
    // it out takes presses.
    CampaignMapState ReadMap(int stage) {
        CampaignMapState s;
        MainMenu* m = Map();
        if (!m) return s;
        s.shown = MapUp(stage);
        const auto tappable = [&](engine::Entity* icon) {
            auto* b = icon ? icon->get_component<engine::ui::Button>() : nullptr;
            return b && b->interactable();
        };
        // A missing icon or image reads as a zero colour, which spares the comparisons below a
        // null check.
        const auto tint = [](engine::Entity* icon) {
            auto* img = icon ? icon->get_component<engine::ui::Image>() : nullptr;
            return img ? img->color : glm::vec4(0.f);
        };
        if (engine::Entity* icon = m->GetStageIcon(stage)) {
            // A slot counts when its first child is switched on: three slots with two such
            // children give 2. If the row itself is off, the count stays 0.
            if (engine::Transform* row = icon->transform().find("Star"); row && row->entity().active_self())
                for (engine::Transform* slot : row->children())
                    s.wonStars += slot->child_count() > 0 && slot->child(0)->entity().active_self() ? 1 : 0;
            // Colours are compared exactly, so a tint caught halfway through a fade would count as
            // not won.
            s.wonTint = tappable(icon) && tint(icon) == MainMenu::WON_TINT;
        }
        // For stage 1 these are the nodes of stages 2 and 3. When a node is null its flag stays
        // false, so at the end of the strip false can mean "no such stage".
        engine::Entity* next = m->GetStageIcon(stage + 1);
        s.nextOpen = tappable(next) && tint(next) == MainMenu::NEXT_TINT;
        engine::Entity* later = m->GetStageIcon(stage + 2);
        s.afterNextLocked = later && !tappable(later) && tint(later) == MainMenu::LOCKED_TINT;
        return s;
    }

    // The PLAY button's popup: which stage it offers to fight.
    int PlayOffers() {
        // Presses Fight as well as PLAY, so the map may be on its way out afterwards; call it last
        // in a start. Any step that fails gives 0.
        MainMenu* m = Map();
        if (!m || !m->mInfoPopup) return 0;
        GameLevelInfo* popup = m->mInfoPopup.get();
        if (!Tap([&] { return Under(&m->entity(), "PlayNext"); })) return 0;
        if (!Tap([&] { return Under(&popup->entity(), "Fight"); })) return 0;  // shown and pressable
        return popup->GetLevelId();
    }

private:
    CampaignRunResult& mResult;
    // Declared before mRunner, so the runner is destroyed first even if the constructor throws and
    // the destructor body never runs.
    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<engine::headless::Runner> mRunner;
    std::string mStartScene;
};

}  // namespace

nlohmann::ordered_json CampaignMapState::ToJson() const {
    return {{"shown", shown},
            {"won_stars", wonStars},
            {"won_tint", wonTint},
            {"next_open", nextOpen},
            {"after_next_locked", afterNextLocked},
            {"play_opens", playOpens}};
}

// "ok" says only that each step happened. A lost battle that leads back to a usable map still
// gives ok true, with victory false.
nlohmann::ordered_json CampaignRunResult::ToJson() const {
    nlohmann::ordered_json j;
    j["ok"] = Ok();
    j["failure"] = failure;
    j["first_start_scene"] = firstStartScene;
    j["second_start_scene"] = secondStartScene;
    j["battle_entered"] = battleEntered;
    j["victory"] = victory;
    j["saved_stars"] = savedStars;
    j["after_battle"] = afterBattle.ToJson();
    j["after_restart"] = afterRestart.ToJson();
    j["frames"] = frames;
    j["steps"] = steps;
    return j;
}

// The start scene is asked for on each call, so the two starts of one run can open in different
// scenes.
void CampaignRun::AddGameScenes(engine::SceneCatalogue& scenes) {
    GameScenes::AddBattle(scenes);
    MainGameSceneBuilder::Add(scenes);
    AppScenes::Add(scenes, "");
    scenes.set_start(AppScenes::StartScene());
}

CampaignRunResult CampaignRun::Run(const CampaignRunOptions& o) {
    CampaignRunResult r;
    // Returns false so that a step can record its failure and leave its lambda in one statement.
    const auto fail = [&](std::string what) {
        r.failure = std::move(what);
        r.steps.push_back("FAILED: " + r.failure);
        return false;
    };
    const int stage = o.stage;
    const std::string main(GameMng::MAIN_SCENE);

    // Each start begins as a new process does: a fresh context, nothing of the last start left but
    // the data folder.
    const auto firstStart = [&]() -> bool {
        // Declared before the Start, so the context outlives the engine during teardown. The
        // autoplay handle comes after both and is released first.
        GameContext process;
        Start s(o, r);
        // The built-in player plays the first start's battle.
        const std::unique_ptr<engine::Object> autoplay = AutoPlayer::PlayEveryBattle(s.E());
        r.firstStartScene = s.StartScene();
        s.Open();
        r.steps.push_back("first start opened \"" + r.firstStartScene + "\"");
        // Another start scene gets no tap here and has to reach the main map by itself within the
        // wait below.
        if (r.firstStartScene == AppScenes::INTRO_SCENE) {
            if (!s.Tap([&] { return s.E().find_any("SkipBtn"); })) return fail("the intro's skip button could not be pressed");
            r.steps.push_back("pressed the intro's skip button");
        }
        if (!s.RunUntilScene(main)) return fail("the main map did not come up after \"" + r.firstStartScene + "\"");
        // Either condition will do, because a tutorial lying over the map can keep the node from
        // being tappable.
        if (!s.RunUntil([&] { return s.FirstOpenTutorialShown() || s.MapUp(stage); }, kTapFrames))
            return fail("the main map's node of stage " + std::to_string(stage) + " cannot be pressed");
        r.steps.push_back("main map up");

        // The tutorial decides the stage here, not o.stage: asking for stage 3 on a profile that
        // shows it ends at the stage check below.
        if (s.FirstOpenTutorialShown()) {
            // A new player's first map: its tutorial leads through PLAY and FIGHT into stage 1.
            if (!s.FollowFirstOpenTutorial()) return fail("the first opening's tutorial could not be followed");
            r.steps.push_back("followed the first opening's tutorial into the fight");
        } else {
            if (!s.Tap([&] { return s.Map() ? s.Map()->GetStageIcon(stage) : nullptr; }))
                return fail("the node of stage " + std::to_string(stage) + " could not be pressed");
            GameLevelInfo* popup = s.Map()->mInfoPopup.get();
            if (!popup) return fail("the main map has no stage popup");
            if (!s.Tap([&] { return Under(&popup->entity(), "Fight"); }))
                return fail("the stage popup's fight button could not be pressed");
            r.steps.push_back("stage popup of stage " + std::to_string(popup->GetLevelId()) + ": fight pressed");
        }

        // Listening starts before the wait for the battle scene, so an early end of the battle is
        // not missed.
        BattleTraceLog trace(s.E());
        bool ended = false;
        trace.mOnEvent = [&](std::string_view event, const nlohmann::json& fields) {
            if (event != "stage_end") return;
            ended = true;
            r.victory = fields.value("victory", false);
        };
        if (!s.RunUntilScene(GamePlaySceneBuilder::SCENE)) return fail("the battle scene did not come up");
        BattlefieldMng* field = BattlefieldMng::Instance();
        r.battleEntered = field && field->GetLevelID() == stage;
        if (!r.battleEntered) return fail("the battle came up with another stage than the one pressed");
        r.steps.push_back("battle of stage " + std::to_string(stage) + " entered");

        // The default 1800 seconds give 108000 frames. The return to the map gets the same budget
        // again.
        const int battleFrames = static_cast<int>(o.maxBattleSeconds * 60.0);
        if (!s.RunUntil([&] { return ended; }, battleFrames)) return fail("the battle did not end in time");
        r.steps.push_back(r.victory ? "battle won" : "battle lost");
        if (!s.RunUntilScene(main, battleFrames)) return fail("the battle's result did not lead back to the main map");
        // Without a save for the stage, savedStars stays 0.
        if (const BattleSave* save = PlayerProfile::Instance().GetBattleSaveByID(stage)) r.savedStars = save->mNumOfStar;
        // The outcome of this wait is ignored on purpose: the map is recorded in whatever state it
        // reached, and "shown" then decides.
        s.RunUntil([&] { return s.MapUp(stage); }, kTapFrames);
        r.afterBattle = s.ReadMap(stage);
        r.steps.push_back("back on the main map");
        if (!r.afterBattle.shown) return fail("the main map was not usable after the battle");
        return true;
    };

    // This start has no automatic player and no tutorial handling, so the saved profile must lead
    // to a map that can be used directly.
    const auto secondStart = [&]() -> bool {
        GameContext process;
        Start s(o, r);
        r.secondStartScene = s.StartScene();
        s.Open();
        r.steps.push_back("second start opened \"" + r.secondStartScene + "\"");
        if (!s.RunUntilScene(main)) return fail("the main map did not come up after \"" + r.secondStartScene + "\"");
        s.RunUntil([&] { return s.MapUp(stage); }, kTapFrames);
        r.afterRestart = s.ReadMap(stage);
        if (!r.afterRestart.shown) return fail("the main map was not usable after the second start");
        // Read after ReadMap, since the presses change what the map shows.
        r.afterRestart.playOpens = s.PlayOffers();
        r.steps.push_back("main map up; PLAY offers stage " + std::to_string(r.afterRestart.playOpens));
        return true;
    };

    engine::set_data_dir(o.dataDir);
    // When this fails, afterRestart keeps its defaults and failure names the step that was missed.
    const bool first = firstStart();
    if (first) {
        engine::set_data_dir(o.dataDir);
        secondStart();
    }
    return r;
}
