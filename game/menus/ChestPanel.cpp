/*
 * Builds the chest panel as a tree of UI nodes and hands the parts that change later to a
 * ChestMenuCtrl, which Create returns. Create registers the card template first, so the name it
 * stores in mCardPref has a builder behind it, then makes the whole tree in one build scope. The
 * claim button is the one control with a handler, and it passes control to the controller's
 * OnExit. The panel leaves here hidden.
 */
#include "game/menus/ChestPanel.h"

#include "engine/core/Engine.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "game/castle/CardCtrl.h"
#include "game/menus/MenuWidgets.h"

namespace ChestPanel {

namespace ui = engine::ui;

namespace {
constexpr const char* kUnknownTroopIcon = "Sprites/UI/troop_unknown";
}  // namespace

namespace {
using MenuWidgets::At;
using MenuWidgets::kGold;

// The panel's texts and pictures never take the pointer: only its claim button does.
using MenuWidgets::Passive::Label;
ui::Image* Picture(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                   const ui::NodeSpec& nodeSpec) {
    return MenuWidgets::Picture(e, name, parent, sprite, nodeSpec, false, MenuWidgets::Hit::Passes);
}

// The card controller is added before the background because its mGreenBg names the sprite that
// image starts with. The troop picture hangs from the frame, so it moves and hides with it, and it
// shows the unknown-troop icon until another sprite is set.
engine::Entity* TroopCard(engine::Engine& e) {
    engine::Entity* root = ui::make_node(e, "TroopCard", nullptr, At({0.5f, 0.5f}, {290.f, 380.f}, {0.f, 0.f}));
    auto* card = root->add_component<CardCtrl>();
    auto* bg = root->add_component<ui::Image>(card->mGreenBg);
    bg->type = ui::ImageType::Sliced;
    bg->slice_border = {24.f, 24.f, 24.f, 24.f};
    bg->raycast_target = false;
    card->mbgImg = bg;
    ui::Image* frame = Picture(e, "Frame", &root->transform(), "Sprites/UI/portrait_frame", At({0.5f, 1.f}, {240.f, 240.f}, {0.f, -140.f}));
    card->mCharImg = Picture(e, "Troop", &frame->transform(), kUnknownTroopIcon, ui::NodeSpec::stretch(18.f));
    card->mValueTxt = Label(e, "Value", &root->transform(), "0", At({0.5f, 0.f}, {250.f, 90.f}, {0.f, 62.f}), 72.f);
    return root;
}
}  // namespace

void RegisterTemplates(engine::Engine& e) {
    // The check makes this harmless to repeat, which matters because Create calls it for each
    // panel built.
    if (!e.has_template(CARD_TEMPLATE)) e.register_template(CARD_TEMPLATE, TroopCard);
}

ChestMenuCtrl* Create(engine::Engine& e, engine::Transform* canvas) {
    RegisterTemplates(e);
    ChestMenuCtrl* chest = nullptr;
    e.build([&] {
        engine::Entity* root = ui::make_node(e, std::string(ChestMenuCtrl::OBJECT_NAME), canvas, ui::NodeSpec::stretch());
        root->add_component<ui::Image>()->color = {0.02f, 0.03f, 0.08f, 0.86f};  // over the map, and takes its touches
        chest = root->add_component<ChestMenuCtrl>();
        ChestMenuCtrl::SetMainScenePools(*chest);
        chest->mCardPref = CARD_TEMPLATE;
        engine::Transform* r = &root->transform();

        Label(e, "Title", r, "TROOP CARDS", At({0.5f, 1.f}, {900.f, 130.f}, {0.f, -260.f}), 84.f)->color = kGold;
        chest->mBurstFlash = &Picture(e, "BurstFlash", r, "Sprites/UI/star_on", At({0.5f, 0.5f}, {760.f, 760.f}, {0.f, 120.f}))->entity();
        // The sprite comes from a field of the controller, so the controller has to exist before
        // this picture is made.
        chest->mChestImage = Picture(e, "ChestImage", r, chest->SpriteNormalChest, At({0.5f, 0.5f}, {560.f, 560.f}, {0.f, 120.f}));

        engine::Entity* cards = ui::make_node(e, "Cards", r, At({0.5f, 0.5f}, {1000.f, 820.f}, {0.f, 110.f}));
        auto* grid = cards->add_component<ui::GridLayoutGroup>();
        grid->cell_size = {290.f, 380.f};
        // Three columns take 3 x 290 + 2 x 30 = 930 of the 1000 width, and two rows take 2 x 380 +
        // 40 = 800 of the 820 height, so six cards fit.
        grid->spacing = {30.f, 40.f};
        grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraint_count = 3;
        grid->child_alignment = static_cast<int>(ui::TextAnchor::MiddleCenter);
        chest->mChestPanel = cards;

        engine::Entity* fx = e.create("ExploseVFX", r);
        auto* burst = fx->add_component<engine::ParticleEffect>();
        burst->kind = "blast";
        burst->duration = 1.f;
        chest->mExploseVFX = burst;

        engine::Entity* claim = ui::make_node(e, "ClaimBtn", r, At({0.5f, 0.f}, {460.f, 160.f}, {0.f, 330.f}));
        auto* plate = claim->add_component<ui::Image>("Sprites/UI/button_green");
        plate->type = ui::ImageType::Sliced;
        plate->slice_border = {24.f, 24.f, 24.f, 24.f};
        Label(e, "Text", &claim->transform(), "CLAIM", ui::NodeSpec::stretch(10.f), 70.f);
        // The click handler outlives this call, so it keeps its own copy of the pointer and no
        // reference to the local variable.
        ChestMenuCtrl* self = chest;
        claim->add_component<ui::Button>()->on_click.add([self] { self->OnExit(); });
        chest->mClaimBtn = claim;
        // The button and the flash are switched off separately from the root, so showing the panel
        // doesn't reveal them as well.
        claim->set_active(false);
        chest->mBurstFlash->set_active(false);
        root->set_active(false);
    });
    return chest;
}

}  // namespace ChestPanel
