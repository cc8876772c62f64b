#include "game/app/GameScenes.h"

#include "game/app/CampaignBattleScene.h"
#include "game/battle/BattlefieldMng.h"
#include "game/battle/BoosterItemCtrl.h"
#include "game/battle/BoosterSystemCtrl.h"
#include "game/battle/GamePlay.h"
#include "game/battle/GamePlaySceneBuilder.h"
#include "game/battle/units/CharSpawner.h"
#include "game/battle/units/TowerCtrl.h"
#include "game/data/PlayerProfile.h"
#include "game/menus/StagePickerCtrl.h"

#include <string>

namespace {

enum class Moment { Start, Pause, Defeat, TroopChoice };

// Plays the player's part up to the moment asked for, in game time, so the same moment comes on
// every run: the booster chosen, the fight started, then the pause, the portals' fall or the
// first portal's troop choice.
class BattleMoment : public engine::Behaviour {
public:
    Moment moment = Moment::Start;
    static constexpr float PAUSE_AFTER = 4.f;    // seconds of fight before the pause
    static constexpr float DEFEAT_AFTER = 25.f;  // seconds of fight before the portals fall

protected:
    void on_start() override { start_routine(Play()); }

private:
    engine::Routine Play() {
        co_await engine::next_frame();
        if (engine::Entity* bs = engine().find_any("BoosterSystem"))
            if (auto* sys = bs->get_component<BoosterSystemCtrl>()) {
                const auto offered = sys->OfferedItems();
                if (!offered.empty()) offered.front()->OnBoostSlected();
            }
        if (moment == Moment::Start) co_return;
        engine::Entity* g = engine().find("GamePlay");
        GamePlay* gp = g ? g->get_component<GamePlay>() : nullptr;
        BattlefieldMng* mng = BattlefieldMng::Instance();
        if (!gp || !mng) co_return;
        if (moment == Moment::TroopChoice) {
            co_await engine::seconds(0.5f);  // the portals have started and read their saved troop
            for (const auto& portal : mng->GetPlayerSpawners())
                if (portal && portal->IsUnlocked()) {
                    portal->TroopSelectedStatusChange();
                    break;
                }
            co_return;
        }
        gp->StartBattle();
        co_await engine::seconds(moment == Moment::Pause ? PAUSE_AFTER : DEFEAT_AFTER);
        if (moment == Moment::Pause) {
            gp->PauseGame();
            co_return;
        }
        for (const auto& portal : mng->GetPlayerSpawners())
            if (portal)
                if (auto* tower = portal->entity().get_component<TowerCtrl>()) tower->OnTakeDamage(tower->mHp);
    }
};

}  // namespace

void GameScenes::PrepareStage(engine::Engine& e) {
    PlayerProfile::Instance().LoadData();
    if (!BattlefieldMng::Instance()) e.build([&] { e.create("BattlefieldMng")->add_component<BattlefieldMng>(); });
}

void GameScenes::AddBattle(engine::SceneCatalogue& scenes) {
    scenes.add(
        GamePlaySceneBuilder::SCENE, [](engine::Engine& e) { CampaignBattleScene::Build(e); },
        "the campaign battle (play --stage N opens one directly)");
}

void GameScenes::AddBattlePreviews(engine::SceneCatalogue& scenes) {
    const struct {
        const char* suffix;
        Moment moment;
        const char* about;
    } previews[] = {
        {".Start", Moment::Start, "the battle with its booster chosen and the start button up (for its look)"},
        {".Pause", Moment::Pause, "the battle paused a few seconds into the fight (for its look)"},
        {".Defeat", Moment::Defeat, "the battle lost: the defeat panel with its figures (for its look)"},
        {".TroopChoice", Moment::TroopChoice, "the battle with the first open portal's troop choice (for its look)"},
    };
    for (const auto& p : previews) {
        const Moment moment = p.moment;
        scenes.add(
            std::string(GamePlaySceneBuilder::SCENE) + p.suffix,
            [moment](engine::Engine& e) {
                CampaignBattleScene::Build(e);
                e.build([&] { e.create("BattleMoment")->add_component<BattleMoment>()->moment = moment; });
            },
            p.about);
    }
}

void GameScenes::AddStagePicker(engine::SceneCatalogue& scenes) {
    scenes.add(StagePickerCtrl::SCENE, &StagePickerCtrl::BuildScene, "the main scene: a plain stage picker");
}
