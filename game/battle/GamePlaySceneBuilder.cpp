/*
 * Gathers everything a battle scene needs before its own objects are built and hands it back as
 * one setup. Prepare runs the steps in a fixed order: the layout is loaded first because the
 * booster templates, the obstacle choice and the navigation mesh all read it, and the stage is
 * settled before the obstacle set that depends on it. The config tables and the battlefield
 * manager are shared instances that outlast a single call, so each is filled or created only when
 * it is not there yet.
 */
#include "game/battle/GamePlaySceneBuilder.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Ui.h"
#include "game/battle/BattlefieldMng.h"
#include "game/battle/BoosterItemCtrl.h"
#include "game/battle/GamePlay.h"
#include "game/battle/GamePlayWidgets.h"
#include "game/battle/units/templates/BossTemplates.h"
#include "game/battle/units/templates/ProjectileTemplates.h"
#include "game/battle/units/templates/TowerTemplates.h"
#include "game/battle/units/templates/TroopTemplates.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"

#include <stdexcept>
#include <string>

namespace {
namespace ui = engine::ui;
using GamePlayWidgets::At;
using GamePlayWidgets::Label;

// Builds the walkable area from the layout's ground rectangle, less the boxes of the chosen
// obstacle set. The set index must be negative or valid for the layout, which ObstacleSetFor
// guarantees.
void BuildNavMesh(engine::Engine& eng, const GamePlaySceneLayout& L, int obstacleSet) {
    engine::nav::NavMeshInput in;
    // The ground corners are 2D, so their y member is the world z here; the height comes from
    // ground_y alone.
    in.ground = engine::nav::Ground::rectangle({L.ground_min.x, 0.f, L.ground_min.y}, {L.ground_max.x, 0.f, L.ground_max.y}, L.ground_y);
    // A negative index leaves the field open. Each box is lifted by half its height so that it
    // stands on the ground: with ground_y 0 and half.y 1 its centre lies at y = 1 and it spans 0
    // to 2.
    if (obstacleSet >= 0)
        for (const auto& b : L.obstacle_sets[static_cast<std::size_t>(obstacleSet)])
            in.obstacles.push_back({L.World(b.pos) + glm::vec3(0.f, b.half.y, 0.f), b.half, 0.f});
    // The build reports failure as text, and an empty string means success. A failure stops the
    // load here with the scene's name in the message.
    const std::string err = eng.service<engine::NavWorld>().build(in);
    if (!err.empty()) throw std::runtime_error(std::string(GamePlaySceneBuilder::SCENE) + ": navigation mesh: " + err);
}
}  // namespace

// With four sets in the layout, stage 20 gives -1, stage 23 gives set 3, stage 30 gives set 0, and
// stage 25 gives -1 because there is no set 5.
int GamePlaySceneBuilder::ObstacleSetFor(int stage, const GamePlaySceneLayout& L) {
    if (stage <= 20) return -1;
    const int k = stage % 10;
    return k < static_cast<int>(L.obstacle_sets.size()) ? k : -1;
}

void GamePlaySceneBuilder::RegisterBoosterTemplates(engine::Engine& engine, const GamePlaySceneLayout& layout) {
    for (const auto& b : layout.boosters) {
        // The lambda keeps its own copy of the entry, since the template can be instantiated after
        // the layout passed in is gone.
        const auto def = b;
        engine.register_template(BoosterItemCtrl::TemplatePath(def.type, def.level), [def](engine::Engine& e) {
            engine::Entity* root = ui::make_node(e, "Booster", nullptr, At({0.5f, 0.5f}, {300.f, 360.f}, {0.f, 0.f}));
            root->add_component<ui::Image>(def.level == BOOST_LEVEL_HIGH ? "Sprites/UI/card_bg_purple" : "Sprites/UI/card_bg_green");
            root->add_component<ui::Button>();
            auto* item = root->add_component<BoosterItemCtrl>();
            item->mBoostType = def.type;
            item->mBoostLevel = def.level;
            item->mBoostValue = def.value;
            // Child 0: the icon that stays on screen once chosen; its second child is the
            // advertisement badge, which a chosen high booster no longer needs.
            engine::Entity* icon = ui::make_node(e, "Icon", &root->transform(), At({0.5f, 0.6f}, {200.f, 200.f}, {0.f, 0.f}));
            // The picture is chosen by the type's number alone, so the low and the high card of
            // one type share it and differ in their background.
            icon->add_component<ui::Image>("Sprites/Boosters/" + std::to_string(static_cast<int>(def.type)));
            // Archer range is shown as a plain amount through GamePlay::BonusText; the other types
            // hold a fraction and are shown as a percentage.
            const bool pct = def.type != BOOST_ARCHER_RANGE;
            // Appended rather than "+" + ...: GCC 12 warns falsely about the sum here (-Wrestrict).
            std::string amount = pct ? "+" : GamePlay::BonusText(def.value, false);
            // Adding 0.5 before the cast rounds to the nearest whole percent: 0.15 becomes about
            // 15.5, is cut to 15 and reads "+15%".
            if (pct) amount.append(std::to_string(static_cast<int>(def.value * 100.f + 0.5f))).append("%");
            Label(e, "Value", &icon->transform(), amount, At({0.5f, 0.f}, {280.f, 70.f}, {0.f, -60.f}), 44.f);
            engine::Entity* ad = Label(e, "AdsBadge", &icon->transform(), "AD", At({1.f, 1.f}, {90.f, 60.f}, {0.f, 0.f}), 36.f);
            ad->set_active(def.level == BOOST_LEVEL_HIGH);
            // Created after the icon so that the icon stays child 0. It starts hidden and is
            // handed to the item, which holds the reference for showing it.
            engine::Entity* cover = ui::make_node(e, "DisablePanel", &root->transform(), ui::NodeSpec::stretch());
            cover->add_component<ui::Image>()->color = {0.1f, 0.1f, 0.1f, 0.6f};
            cover->set_active(false);
            item->mDisablePanel = cover;
            return root;
        });
    }
}

GamePlaySceneSetup GamePlaySceneBuilder::Prepare(engine::Engine& eng, const GamePlaySceneOptions& options) {
    GamePlaySceneSetup setup;
    setup.layout = GamePlaySceneLayout::Load(options.layout);
    const GamePlaySceneLayout& L = setup.layout;
    auto& army = ArmyConfig::Instance();
    // Each table is loaded only while empty, so a later battle in the same process reuses what the
    // first one read.
    if (army.GetTroops().empty()) army.InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
    if (army.GetForms().empty()) army.InitFormData(GlobalDefine::FORM_CONFIG_FILE);
    if (!BattleConfigMng::Instance().IsInitDone()) BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
    TroopTemplates::RegisterAll(eng);
    TowerTemplates::RegisterAll(eng);
    BossTemplates::RegisterAll(eng);
    ProjectileTemplates::RegisterAll(eng);
    RegisterBoosterTemplates(eng, L);

    BattlefieldMng* mng = BattlefieldMng::Instance();
    // Prepare runs outside the scene's build scope, so a new manager needs a scope of its own. The
    // callback assigns the local pointer that the stage code below relies on.
    if (!mng) eng.build([&] { mng = eng.create("BattlefieldMng")->add_component<BattlefieldMng>(); });
    const engine::SceneParams& params = eng.scenes().params();
    if (const auto it = params.find(STAGE_PARAM); it != params.end()) {
        // The check comes before SetLevelID, so a rejected parameter leaves the manager on the
        // stage it already held.
        if (it->second < 1)
            throw std::invalid_argument(std::string(SCENE) + ": the \"" + STAGE_PARAM + "\" parameter is a stage from 1 on, not " +
                                        std::to_string(it->second));
        mng->SetLevelID(it->second);
    }
    setup.battlefield = mng;
    // Read back from the manager and not from the parameter, which covers a load that named no
    // stage as well.
    setup.stage = mng->GetLevelID();
    setup.obstacleSet = ObstacleSetFor(setup.stage, L);
    if (options.build_nav_mesh) BuildNavMesh(eng, L, setup.obstacleSet);
    return setup;
}
