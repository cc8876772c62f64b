/*
 * Loads the layout and config, fills the army tables, registers the troop, projectile and chest
 * templates and, if asked, builds the navigation mesh. The layout and config go back to the caller
 * in one setup, while the rest stays in the engine and ArmyConfig. Chests are registered under the
 * names ChestTemplate makes, so creating one must use the same function.
 */
#include "game/infinity/InfinitySceneBuilder.h"

#include <stdexcept>

#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ModelRenderer.h"
#include "game/battle/units/templates/ProjectileTemplates.h"
#include "game/battle/units/templates/TroopTemplates.h"
#include "game/data/ArmyConfig.h"
#include "game/data/GlobalDefine.h"

std::string InfinitySceneBuilder::ChestTemplate(int type) { return "Infinity/Chest_" + std::to_string(type); }

InfinitySceneSetup InfinitySceneBuilder::Prepare(engine::Engine& eng, const InfinitySceneOptions& options) {
    InfinitySceneSetup setup;
    setup.layout = InfinitySceneLayout::Load(options.layout);
    setup.config = std::make_shared<const InfinityConfig>(InfinityConfig::Load(options.config));
    auto& army = ArmyConfig::Instance();
    // ArmyConfig is shared, so tables that already hold data are kept.
    if (army.GetTroops().empty()) army.InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
    if (army.GetForms().empty()) army.InitFormData(GlobalDefine::FORM_CONFIG_FILE);
    TroopTemplates::RegisterAll(eng);
    ProjectileTemplates::RegisterAll(eng);

    for (int t = 0; t < 3; ++t) {
        // Copied because the template's function outlives this call and must not refer to the
        // local setup.
        const InfinitySceneLayout::Chest look = setup.layout.chests[static_cast<std::size_t>(t)];
        eng.register_template(ChestTemplate(t), [look, t](engine::Engine& e) {
            engine::Entity* chest = nullptr;
            e.build([&] {
                chest = e.create("InfinityChest_" + std::to_string(t));
                auto* model = chest->add_component<engine::ModelRenderer>(look.model);
                model->tint = look.tint;
                model->scale = look.scale;
            });
            return chest;
        });
    }

    if (options.build_nav_mesh) {
        const InfinitySceneLayout& L = setup.layout;
        engine::nav::NavMeshInput in;
        // The layout's 2D points lie on the ground: their y is the world's z, and ground_y is the
        // height.
        in.ground =
            engine::nav::Ground::rectangle({L.ground_min.x, 0.f, L.ground_min.y}, {L.ground_max.x, 0.f, L.ground_max.y}, L.ground_y);
        const std::string err = eng.service<engine::NavWorld>().build(in);
        if (!err.empty()) throw std::runtime_error(std::string(SCENE) + ": navigation mesh: " + err);
    }
    return setup;
}
