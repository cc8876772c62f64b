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
#include <vector>

namespace {

enum class Moment { Start, Fight, Pause, Defeat, TroopChoice };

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
        // A preview looks at the battle, not at the first battle's lessons over it: the tutorial is
        // left out (not marked done), as the main map's previews leave out theirs.
        if (engine::Entity* tut = engine().find_any("FistBattleTutorial")) tut->set_active(false);
        engine::Entity* bs = engine().find_any("BoosterSystem");
        auto* sys = bs ? bs->get_component<BoosterSystemCtrl>() : nullptr;
        const auto offered = sys ? sys->OfferedItems() : std::vector<BoosterItemCtrl*>{};
        engine::Ref<BoosterItemCtrl> choice(offered.empty() ? nullptr : offered.front());
        // The fight shows the stat panel with a booster it has a row for: an attack one, offered
        // in place of the first card.
        const std::string attack = BoosterItemCtrl::TemplatePath(BOOST_ATK, BOOST_LEVEL_LOW);
        if (moment == Moment::Fight && choice && engine().has_template(attack)) {
            engine::Entity* card = nullptr;
            engine::Transform* row = choice->transform().parent();
            engine().build([&] { card = engine().instantiate(attack, glm::vec3(0.f), std::nullopt, row); });
            if (auto* c = card ? card->get_component<BoosterItemCtrl>() : nullptr) {
                c->mOnChosen.add([s = engine::Ref<BoosterSystemCtrl>(sys)](BoosterItemCtrl& chosen) {
                    if (s) s->ApplyBoost(&chosen);
                });
                choice = c;
            }
            co_await engine::next_frame();  // the new card has started
        }
        if (choice) choice->OnBoostSlected();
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
        co_await engine::seconds(moment == Moment::Defeat ? DEFEAT_AFTER : PAUSE_AFTER);
        if (moment == Moment::Fight) co_return;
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
        {".Fight", Moment::Fight, "the battle a few seconds into the fight, with an attack booster (for its look)"},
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
