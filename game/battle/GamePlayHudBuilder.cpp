/*
 * Builds the battle screen under one canvas and returns the handles that the controllers are wired
 * to afterwards. The tree has a group for the fight (the four edge panels), a group for the time
 * before it (booster menu and start button) and, directly under the root, what must not vanish
 * with either: pause button, booster icon, aiming marker, popups and loading screen. Siblings made
 * later are drawn over earlier ones, so the order of creation is part of the layout. Child order
 * and node names matter as well, because other code finds order buttons and covers by them.
 */
#include "game/battle/GamePlayHudBuilder.h"

#include "engine/ui/Ui.h"
#include "game/battle/GamePlayWidgets.h"
#include "game/battle/NewSkillUnlockedCtrl.h"

#include <string>

namespace {
namespace ui = engine::ui;
using namespace GamePlayWidgets;
}  // namespace

// The layout must hold a cooldown under each of the six skill keys read below, since at() throws
// on a missing one. The HUD comes back in its state before the fight: booster menu up, while the
// edge panels, the start button and the loading screen are hidden.
GamePlayHud GamePlayHudBuilder::Build(engine::Engine& eng, const GamePlaySceneSetup& setup, const ScreenSlide& resultSlide) {
    const GamePlaySceneLayout& L = setup.layout;
    GamePlayHud h;
    h.mainUI = ui::make_canvas(eng, "MainUI", 10);
    engine::Transform* root = &h.mainUI->transform();
    // The four edge panels all hang here, so a single set_active shows or hides them together.
    h.gameplayUI = ui::make_node(eng, "GameplayUI", root, ui::NodeSpec::stretch());

    // Taller than its two rows need, so that both sit inside the bar's dark middle, clear of its rim.
    engine::Entity* top = h.top =
        ui::make_node(eng, "TopUI", &h.gameplayUI->transform(), At({0.5f, 1.f}, {1080.f, TOP_BAR_HEIGHT}, {0.f, -TOP_BAR_HEIGHT * 0.5f}));
    Panel(*top, "Sprites/UI/panel_dark");
    h.levelTxt = Caption(eng, "LevelTxt", &top->transform(), "Lvl", At({0.5f, 0.5f}, {300.f, 90.f}, {0.f, 0.f}), 50.f);
    // Each side's troops on the field against its cap, under a caption in the side's colour.
    const auto counter = [&](const char* name, const char* caption, float x, glm::vec4 color) {
        // The sign of x picks the edge: 210 puts the label's centre 210 from the left, -210 the
        // same distance from the right. With a width of 320, each label begins 50 from its edge.
        const glm::vec2 anchor{x < 0.f ? 1.f : 0.f, 0.5f};
        Caption(eng, std::string(name) + "Caption", &top->transform(), caption, At(anchor, {320.f, 40.f}, {x, 25.f}), 28.f)
            ->get_component<ui::Text>()
            ->color = color;
        return Caption(eng, name, &top->transform(), "0/100", At(anchor, {320.f, 56.f}, {x, -20.f}), 44.f);
    };
    h.playerCount = counter("PlayerTroops", PLAYER_COUNT_CAPTION, 210.f, {0.55f, 0.78f, 1.f, 1.f});
    h.enemyCount = counter("EnemyTroops", ENEMY_COUNT_CAPTION, -210.f, {1.f, 0.55f, 0.5f, 1.f});
    h.fps = Label(eng, "Fps", &top->transform(), "", At({1.f, 0.f}, {120.f, 40.f}, {-70.f, -30.f}), 26.f);

    engine::Entity* bottom = h.bottom =
        ui::make_node(eng, "BottomUI", &h.gameplayUI->transform(), {{0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {1080.f, 200.f}, {0.f, 0.f}});
    Panel(*bottom, "Sprites/UI/panel_dark");
    engine::Entity* bar = h.orderBar = ui::make_node(eng, "OrderBar", &bottom->transform(), ui::NodeSpec::stretch(10.f));
    const float w = 200.f;
    for (int i = 0; i < 5; ++i) {
        // Five slots of 200 with gaps of 10, centred on the bar: x runs -420, -210, 0, 210, 420,
        // and the row reaches from -520 to 520, inside the 1080-wide panel.
        const float x = (static_cast<float>(i) - 2.f) * (w + 10.f);
        // Child i stands for formation i - 1 in its name, its picture and later its click handler,
        // so a button added in front would shift the orders.
        engine::Entity* b = ButtonNode(eng, i == 0 ? "Btn_Attack" : "Btn_Form" + std::to_string(i - 1), &bar->transform(),
                                       i == 0 ? "Sprites/Skills/order_attack" : "Sprites/Formations/" + std::to_string(i - 1),
                                       At({0.5f, 0.5f}, {w, 170.f}, {x, 0.f}));
        engine::Entity* hl = ui::make_node(eng, "highlight", &b->transform(), ui::NodeSpec::stretch(-6.f));
        auto* hi = hl->add_component<ui::Image>();
        hi->color = {1.f, 0.85f, 0.2f, 0.35f};
        hi->raycast_target = false;
        hl->set_active(false);
        if (i > 0) {
            engine::Entity* cover = ui::make_node(eng, "Panel", &b->transform(), ui::NodeSpec::stretch());
            cover->add_component<ui::Image>("Sprites/UI/lock")->color = {1.f, 1.f, 1.f, 0.85f};
            cover->set_active(false);
        }
    }
    // Anchored to the panel's top edge with its centre 40 above it, so the 80-high hint strip
    // stands directly on the panel.
    h.defendMenu = ui::make_node(eng, "DefendFormMenu", &bottom->transform(), At({0.5f, 1.f}, {1000.f, 80.f}, {0.f, 40.f}));
    Label(eng, "Hint", &h.defendMenu->transform(), "Tap a formation to defend, the sword to attack", ui::NodeSpec::stretch(), 32.f);
    h.defendMenu->set_active(false);

    engine::Entity* left = h.left =
        ui::make_node(eng, "LeftUI", &h.gameplayUI->transform(), {{0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {260.f, 330.f}, {0.f, 79.f}});
    Panel(*left, "Sprites/UI/panel_dark")->color = {1.f, 1.f, 1.f, 0.7f};
    const char* bonusNames[5] = {"HP", "ATK", "DEF", "SPD", "RANGE"};
    for (int i = 0; i < 5; ++i) {
        // Rows lie 64 apart, from 130 down to -126. With a height of 60 they span 160 to -156 and
        // fit the panel's half height of 165; a sixth row would not.
        const float y = 130.f - static_cast<float>(i) * 64.f;
        Label(eng, std::string("Name_") + bonusNames[i], &left->transform(), bonusNames[i], At({0.f, 0.5f}, {120.f, 60.f}, {80.f, y}),
              28.f);
        h.bonus[i] =
            Label(eng, std::string("Bonus_") + bonusNames[i], &left->transform(), "+0", At({1.f, 0.5f}, {130.f, 60.f}, {-70.f, y}), 34.f);
    }

    engine::Entity* right = h.right =
        ui::make_node(eng, "RightUI", &h.gameplayUI->transform(), {{1.f, 0.5f}, {1.f, 0.5f}, {1.f, 0.5f}, {170.f, 760.f}, {0.f, 8.f}});
    const ui::NodeSpec s0 = At({0.5f, 0.5f}, {150.f, 150.f}, {0.f, 300.f});
    auto slot = [](float y) { return At({0.5f, 0.5f}, {150.f, 150.f}, {0.f, y}); };
    h.spawnSpd =
        SkillButton(eng, "Btn_SpawnSpd", &right->transform(), "Sprites/Skills/spawn_speed", s0, L.cooldowns.at("spawn_spd"), false);
    h.atkSpd =
        SkillButton(eng, "Btn_AtkSpd", &right->transform(), "Sprites/Skills/attack_speed", slot(140.f), L.cooldowns.at("atk_spd"), false);
    // Starts visible, unlike the covers of the order bar: the skill looks locked until the battle
    // controller unlocks it. It is made after the button's own parts, so it lies over them.
    engine::Entity* lockPanel = ui::make_node(eng, "LockPanel", &h.atkSpd->transform(), ui::NodeSpec::stretch());
    lockPanel->add_component<ui::Image>("Sprites/UI/lock")->color = {1.f, 1.f, 1.f, 0.9f};
    h.knight1 = SkillButton(eng, "Btn_Knight1", &right->transform(), "Sprites/Skills/knight_troop_burst", slot(-20.f),
                            L.cooldowns.at("knight_1"), true);
    h.knight2 = SkillButton(eng, "Btn_Knight2", &right->transform(), "Sprites/Skills/knight_shield", slot(-180.f),
                            L.cooldowns.at("knight_2"), true);
    // The mage pair takes the same two slots as the knight pair, at -20 and -180, so only one pair
    // may be shown at a time.
    h.mage1 = SkillButton(eng, "Btn_MageLightning", &right->transform(), "Sprites/Skills/mage_lightning", slot(-20.f),
                          L.cooldowns.at("mage_lightning"), true);
    h.mage2 = SkillButton(eng, "Btn_MageFrozen", &right->transform(), "Sprites/Skills/mage_frost", slot(-180.f),
                          L.cooldowns.at("mage_frozen"), true);
    h.gameplayUI->set_active(false);

    // Before the fight: the booster menu, then the start button once a booster is chosen.
    h.battleBtn = ui::make_node(eng, "BattleStart", root, ui::NodeSpec::stretch());
    engine::Entity* boosterMenu = h.boosterMenu =
        ui::make_node(eng, "BoosterMenu", &h.battleBtn->transform(), At({0.5f, 0.5f}, {900.f, 760.f}, {0.f, 60.f}));
    Panel(*boosterMenu, "Sprites/UI/panel_cream");
    engine::Entity* boosterTitle =
        Label(eng, "Title", &boosterMenu->transform(), "Choose a battle booster", At({0.5f, 1.f}, {800.f, 70.f}, {0.f, -80.f}), 46.f);
    auto* boosterTitleTxt = boosterTitle->get_component<ui::Text>();
    boosterTitleTxt->bold = true;
    boosterTitleTxt->color = {0.2f, 0.15f, 0.1f, 1.f};
    h.boostRow = ui::make_node(eng, "BoostRow", &boosterMenu->transform(), At({0.5f, 0.5f}, {700.f, 380.f}, {0.f, BOOST_ROW_Y}));
    h.boostRow->add_component<ui::HorizontalLayoutGroup>()->spacing = 60.f;
    h.refreshBtn = ButtonNode(eng, "RefreshBtn", &boosterMenu->transform(), "Sprites/UI/button_orange",
                              At({0.5f, 0.f}, {520.f, 110.f}, {0.f, 85.f}), "Re-draw: 300 coins", 40.f);
    // Over the empty middle of the field, clear of the portals and their labels at the bottom.
    h.playBtn = ButtonNode(eng, "Button_Play", &h.battleBtn->transform(), "Sprites/UI/button_green",
                           At({0.5f, 0.5f}, {480.f, 160.f}, {0.f, -60.f}), "BATTLE!", 64.f);
    // The start button is a sibling of the booster menu under battleBtn, not its child, so the
    // menu can be hidden while this button appears, and hiding battleBtn removes both.
    h.playBtn->set_active(false);
    // Shares the height CORNER_Y with the pause button: that one covers x from 15 to 125 and the
    // icon 140 to 260, so they don't touch.
    h.boosterIcon = ui::make_node(eng, "BoosterIcon", root, At({0.f, 1.f}, {120.f, 120.f}, {200.f, CORNER_Y}));

    h.pauseBtn = ButtonNode(eng, "Button_Pause", root, "Sprites/UI/icon_pause", At({0.f, 1.f}, {110.f, 110.f}, {70.f, CORNER_Y}));
    // Anchored to the lower-left corner, so its position can be set as a plain canvas point. Its
    // picture is no raycast target and can't take touches from what lies under it.
    engine::Entity* marker = h.skillTarget = ui::make_node(eng, "SkillTarget", root, At({0.f, 0.f}, {160.f, 160.f}, {0.f, 0.f}));
    auto* markerImg = marker->add_component<ui::Image>("Sprites/Skills/mage_lightning");
    markerImg->raycast_target = false;
    markerImg->color = {1.f, 1.f, 1.f, 0.6f};
    marker->set_active(false);

    h.result = BattleResultCtrl::Create(eng, root);
    h.result->mSlideIn = resultSlide;

    engine::Entity* pausePopup = Popup(eng, "BattlePausePopup", root, "PAUSED", {820.f, 800.f});
    engine::Transform* pausePanel = pausePopup->transform().find("Panel");
    const glm::vec2 bigButton{540.f, 140.f};
    // Buttons 140 high at 70, -95 and -260 leave gaps of 25, and the lowest ends at -330 in a box
    // that reaches down to -400.
    h.resumeBtn =
        ButtonNode(eng, "Resume", pausePanel, "Sprites/UI/button_green", At({0.5f, 0.5f}, bigButton, {0.f, 70.f}), "Resume", 52.f);
    h.restartBtn =
        ButtonNode(eng, "Restart", pausePanel, "Sprites/UI/button_blue", At({0.5f, 0.5f}, bigButton, {0.f, -95.f}), "Restart", 52.f);
    h.homeBtn = ButtonNode(eng, "Home", pausePanel, "Sprites/UI/button_red", At({0.5f, 0.5f}, bigButton, {0.f, -260.f}), "Give up", 52.f);

    // The defeat: what the battle came to, where the army grows stronger, and the way on.
    engine::Entity* defeatPopup = Popup(eng, "BattleDefeatPopup", root, "DEFEAT", {920.f, 1180.f});
    engine::Transform* defeatPanel = defeatPopup->transform().find("Panel");
    // Relies on Popup naming its heading "Title" and giving it a Text.
    defeatPanel->find("Title")->entity().get_component<ui::Text>()->color = {1.f, 0.55f, 0.45f, 1.f};
    // Heights are measured from the panel's centre, with 590 to either edge: figures 410 to 110,
    // advice 85 to -145, first button -195 to -335, second -360 to -500. A block made taller has
    // to push the ones below it down.
    engine::Entity* figures = ui::make_node(eng, "Figures", defeatPanel, At({0.5f, 0.5f}, {780.f, 300.f}, {0.f, 260.f}));
    Panel(*figures, "Sprites/UI/panel_dark");
    const auto figure = [&](const char* name, float y) {
        return Caption(eng, name, &figures->transform(), "", At({0.5f, 0.5f}, {720.f, 70.f}, {0.f, y}), 46.f)->get_component<ui::Text>();
    };
    h.defeatLost = figure("TroopsLost", 80.f);
    h.defeatKilled = figure("EnemiesKilled", 0.f);
    h.defeatTime = figure("BattleTime", -80.f);
    engine::Entity* advice = ui::make_node(eng, "Advice", defeatPanel, At({0.5f, 0.5f}, {780.f, 230.f}, {0.f, -30.f}));
    // Offsets count down from the top of the 230-high box: the heading ends at 72 and the two
    // lines at 138 and 194. A third line would end at 250 and stick out.
    Caption(eng, "Heading", &advice->transform(), DEFEAT_ADVICE_HEADING, At({0.5f, 1.f}, {760.f, 64.f}, {0.f, -40.f}), 44.f)
        ->get_component<ui::Text>()
        ->color = {1.f, 0.84f, 0.3f, 1.f};
    // One label a line: the advice reads the same on every screen, wrapped or not.
    for (int i = 0; i < 2; ++i)
        Label(eng, "Line" + std::to_string(i), &advice->transform(), DEFEAT_ADVICE_LINES[i],
              At({0.5f, 1.f}, {760.f, 56.f}, {0.f, -110.f - 56.f * static_cast<float>(i)}), 42.f);
    h.retryBtn =
        ButtonNode(eng, "Restart", defeatPanel, "Sprites/UI/button_blue", At({0.5f, 0.5f}, bigButton, {0.f, -265.f}), "Try again", 52.f);
    h.defeatHomeBtn =
        ButtonNode(eng, "Home", defeatPanel, "Sprites/UI/button_red", At({0.5f, 0.5f}, bigButton, {0.f, -430.f}), "Home", 52.f);

    // Stage 4's reward. Its text box holds the two lines with room for either to wrap once.
    engine::Entity* skillPopup = Popup(eng, "SkillUnlock", root, "NEW SKILL", {880.f, 900.f});
    skillPopup->add_component<NewSkillUnlockedCtrl>();
    engine::Transform* skillPanel = skillPopup->transform().find("Panel");
    engine::Entity* skillIcon = ui::make_node(eng, "Icon", skillPanel, At({0.5f, 0.5f}, {180.f, 180.f}, {0.f, 150.f}));
    skillIcon->add_component<ui::Image>("Sprites/Skills/attack_speed")->raycast_target = false;
    Label(eng, "Text", skillPanel, NEW_SKILL_TEXT, At({0.5f, 0.5f}, {740.f, 240.f}, {0.f, -90.f}), 44.f);
    engine::Entity* okBtn =
        ButtonNode(eng, "OK", skillPanel, "Sprites/UI/button_green", At({0.5f, 0.f}, {400.f, 130.f}, {0.f, 120.f}), "OK", 52.f);
    // The one button bound in this builder: its controller sits on the popup itself, while the
    // others wait for controllers made later. The component has to be added before this Ref is
    // taken.
    engine::Ref<NewSkillUnlockedCtrl> sk = skillPopup->get_component<NewSkillUnlockedCtrl>();
    Bind(okBtn, [sk] {
        if (sk) sk->OnOKClick();
    });

    // Made as the last child of the root, so its opaque background covers the rest of the HUD. A
    // node added to the root after it would show on top during loading.
    engine::Entity* loading = h.loading = ui::make_node(eng, "LoadingScreen", root, ui::NodeSpec::stretch());
    loading->add_component<ui::Image>()->color = {0.05f, 0.05f, 0.08f, 1.f};
    h.loadingText = Label(eng, "LoadingText", &loading->transform(), "Loading...", At({0.5f, 0.5f}, {600.f, 100.f}, {0.f, 60.f}), 56.f);
    engine::Entity* slider = h.loadingSlider =
        ui::make_node(eng, "LoadingSlider", &loading->transform(), At({0.5f, 0.5f}, {800.f, 40.f}, {0.f, -40.f}));
    slider->add_component<ui::Image>("Sprites/UI/healthbar_bg");
    engine::Entity* sliderFill = ui::make_node(eng, "Fill", &slider->transform(), ui::NodeSpec::stretch());
    sliderFill->add_component<ui::Image>("Sprites/UI/healthbar_fill_green");
    auto* sl = slider->add_component<ui::Slider>();
    sl->fill_rect = sliderFill->get_component<ui::RectTransform>();
    loading->set_active(false);
    return h;
}
