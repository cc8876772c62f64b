/*
 * Builds the stage list scene and runs it. BuildScene loads the profile and tables, creates the
 * managers that do not exist yet and lays out one fixed grid of buttons, which is reused for each
 * page. When the controller starts it takes a snapshot of the open stages, and ShowPage writes one
 * page of it onto the buttons. A click goes through the same index mapping as the display, so a
 * button opens the stage whose number it shows.
 */
#include "game/menus/StagePickerCtrl.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "game/battle/BattlefieldMng.h"
#include "game/battle/GamePlaySceneBuilder.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/menus/PopupMng.h"
#include "game/services/AdsMng.h"

#include <algorithm>
#include <string>

namespace {
namespace ui = engine::ui;

// Both anchors are the same point, so the size is absolute and the position is the offset of the
// node's centre from that point.
ui::NodeSpec At(glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) { return {anchor, anchor, {0.5f, 0.5f}, size, pos}; }

ui::Text* Label(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& text,
                const ui::NodeSpec& nodeSpec, float size) {
    auto* t = ui::make_node(e, name, parent, nodeSpec)->add_component<ui::Text>(text, size);
    t->alignment = ui::TextAnchor::MiddleCenter;
    // Captions lie on top of their buttons, so they must not take the pointer themselves.
    t->raycast_target = false;
    return t;
}

engine::Entity* Button(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                       const ui::NodeSpec& nodeSpec, const std::string& caption, float textSize) {
    engine::Entity* n = ui::make_node(e, name, parent, nodeSpec);
    n->add_component<ui::Image>(sprite);
    n->add_component<ui::Button>();
    Label(e, "Text", &n->transform(), caption, ui::NodeSpec::stretch(6.f), textSize);
    return n;
}
}  // namespace

// Keeps each won stage plus at most one unwon stage, the first in table order that is not beyond
// the current battle. With 1 to 3 won and 4 current the result is 1, 2, 3, 4; with 1, 2 and 5 won
// and 6 current it is 1, 2, 3, 5. The lower bound of 1 opens the first stage even if the profile's
// current id is 0.
std::vector<int> StagePickerCtrl::OpenStages() {
    const PlayerProfile& p = PlayerProfile::Instance();
    std::vector<int> out;
    bool nextAdded = false;
    for (const BattleConfig& b : BattleConfigMng::Instance().GetListBattle()) {
        const int id = b.GetId();
        if (p.GetBattleSaveByID(id)) {
            out.push_back(id);
        } else if (!nextAdded && id <= std::max(1, p.GetCurrentBattleID())) {
            out.push_back(id);
            nextAdded = true;
        }
    }
    return out;
}

void StagePickerCtrl::BuildScene(engine::Engine& e) {
    // As the main scene's loading steps: the profile is read again, the tables once.
    PlayerProfile::Instance().LoadData();
    auto& army = ArmyConfig::Instance();
    // An empty table counts as not loaded, so coming back to this scene does not read the files
    // again. The stage table must be in place before on_start lists the stages from it.
    if (army.GetTroops().empty()) army.InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
    if (army.GetForms().empty()) army.InitFormData(GlobalDefine::FORM_CONFIG_FILE);
    if (!BattleConfigMng::Instance().IsInitDone()) BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);

    e.build([&] {
        // Each manager is created only if there is no instance yet, so a return to this scene does
        // not add a second one. OnStageClick needs the battlefield manager to pass on the stage.
        if (!BattlefieldMng::Instance()) e.create("BattlefieldMng")->add_component<BattlefieldMng>();
        if (!PopupMng::Instance()) PopupMng::Create(e);
        if (!GameFeatures::AdsMng::Instance()) GameFeatures::AdsMng::Create(e);

        engine::Entity* cam = e.create("Main Camera");
        cam->set_tag("MainCamera");
        cam->add_component<engine::Camera>()->clear_color = {0.12f, 0.16f, 0.24f, 1.f};

        engine::Entity* canvas = ui::make_canvas(e, "MainCanVas", 0);
        engine::Transform* root = &canvas->transform();
        engine::Entity* bg = ui::make_node(e, "Background", root, ui::NodeSpec::stretch());
        bg->add_component<ui::Image>("Sprites/UI/panel_dark")->raycast_target = false;
        Label(e, "Title", root, "PORTAL LEGIONS", At({0.5f, 1.f}, {1000.f, 140.f}, {0.f, -150.f}), 84.f);
        Label(e, "Subtitle", root, "Choose a stage", At({0.5f, 1.f}, {1000.f, 80.f}, {0.f, -260.f}), 48.f);
        engine::Entity* grid = ui::make_node(e, "StageGrid", root, At({0.5f, 0.5f}, {1000.f, 1100.f}, {0.f, -20.f}));
        auto* ctrl = canvas->add_component<StagePickerCtrl>();
        ctrl->mGrid = grid;
        for (int i = 0; i < PAGE_SIZE; ++i) {
            // Columns sit at x -360, -120, 120 and 360, rows at y 440 down to -440. Button 6 is
            // column 2, row 1, at (120, 220). The steps of 240 and 220 leave 30 units between
            // buttons.
            const int col = i % 4, row = i / 4;
            const glm::vec2 pos{(static_cast<float>(col) - 1.5f) * 240.f, 440.f - static_cast<float>(row) * 220.f};
            engine::Entity* b = Button(e, "Stage_" + std::to_string(i), &grid->transform(), "Sprites/UI/card_bg_blue",
                                       At({0.5f, 0.5f}, {210.f, 190.f}, pos), "", 64.f);
            Label(e, "Stars", &b->transform(), "", At({0.5f, 0.f}, {200.f, 60.f}, {0.f, 36.f}), 36.f);
            engine::Ref<StagePickerCtrl> c = ctrl;
            // The handler keeps the button's index and asks for its stage at the time of the
            // click, because the stage behind a button changes with the page.
            b->get_component<ui::Button>()->on_click.add([c, i] {
                if (c) c->OnStageClick(c->StageOnButton(i));
            });
        }
        // Both page buttons ask for the neighbouring page without checking the ends, as ShowPage
        // clamps the number.
        engine::Ref<StagePickerCtrl> c = ctrl;
        Button(e, "PrevPage", root, "Sprites/UI/button_blue", At({0.5f, 0.f}, {260.f, 130.f}, {-330.f, 200.f}), "<", 64.f)
            ->get_component<ui::Button>()
            ->on_click.add([c] {
                if (c) c->ShowPage(c->Page() - 1);
            });
        Button(e, "NextPage", root, "Sprites/UI/button_blue", At({0.5f, 0.f}, {260.f, 130.f}, {330.f, 200.f}), ">", 64.f)
            ->get_component<ui::Button>()
            ->on_click.add([c] {
                if (c) c->ShowPage(c->Page() + 1);
            });
        ctrl->mPageText = &Label(e, "PageText", root, "", At({0.5f, 0.f}, {360.f, 100.f}, {0.f, 200.f}), 44.f)->entity();
    });
}

void StagePickerCtrl::on_start() {
    // The list is taken once here, and paging only moves through it. With 20 stages the last index
    // 19 gives page 0; with 21 it is 20 and gives page 1.
    mStages = OpenStages();
    // Open on the page of the newest stage: that is the one the player most likely wants.
    ShowPage(mStages.empty() ? 0 : static_cast<int>(mStages.size() - 1) / PAGE_SIZE);
}

// Page 2, button 3 is entry 2 * 20 + 3 = 43 of the list. A negative index or a place past the end
// gives -1, which ShowPage hides and OnStageClick ignores.
int StagePickerCtrl::StageOnButton(int index) const {
    const std::size_t k = static_cast<std::size_t>(mPage) * PAGE_SIZE + static_cast<std::size_t>(index);
    return index >= 0 && k < mStages.size() ? mStages[k] : -1;
}

void StagePickerCtrl::ShowPage(int page) {
    // Rounds up, so 41 stages make 3 pages, and an empty list still has one page, which keeps the
    // clamp's range valid.
    const int pages = std::max(1, (static_cast<int>(mStages.size()) + PAGE_SIZE - 1) / PAGE_SIZE);
    mPage = std::clamp(page, 0, pages - 1);
    if (!mGrid) return;
    const PlayerProfile& p = PlayerProfile::Instance();
    // A button's child position in the grid is its index, so the grid must hold nothing but the
    // stage buttons, in the order they were created.
    for (int i = 0; i < PAGE_SIZE && i < mGrid->transform().child_count(); ++i) {
        engine::Entity& b = mGrid->transform().child(i)->entity();
        const int id = StageOnButton(i);
        b.set_active(id > 0);
        if (id <= 0) continue;
        if (auto* t = b.transform().find("Text")) t->entity().get_component<ui::Text>()->set_text(std::to_string(id));
        // A stage without a save is the one still to be won: it reads "new" on a yellow card. A
        // save with two stars reads "**-".
        const BattleSave* save = p.GetBattleSaveByID(id);
        const int stars = save ? save->mNumOfStar : 0;
        if (auto* s = b.transform().find("Stars"))
            s->entity().get_component<ui::Text>()->set_text(
                save ? std::string(static_cast<std::size_t>(stars), '*') + std::string(static_cast<std::size_t>(3 - stars), '-') : "new");
        if (auto* img = b.get_component<ui::Image>()) img->sprite = save ? "Sprites/UI/card_bg_blue" : "Sprites/UI/card_bg_yellow";
    }
    if (mPageText)
        if (auto* t = mPageText->get_component<ui::Text>())
            t->set_text("Page " + std::to_string(mPage + 1) + " / " + std::to_string(pages));
}

void StagePickerCtrl::OnStageClick(int stageId) {
    if (stageId <= 0 || mLoading) return;
    BattlefieldMng* mng = BattlefieldMng::Instance();
    if (!mng) return;
    // Set only once the manager is found, and it makes further taps do nothing while the battle
    // scene loads. The stage is handed to the manager before the load is started.
    mLoading = true;
    mng->SetLevelID(stageId);
    engine::log::info("StagePicker: stage ", stageId);
    engine().scenes().load_async(GamePlaySceneBuilder::SCENE, GamePlaySceneBuilder::StageParams(stageId));
}
