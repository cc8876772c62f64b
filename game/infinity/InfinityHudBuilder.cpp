/*
 * Builds the Infinity mode's whole interface in code under one canvas and records the widgets in
 * an InfinityHud for the caller to wire up. Build runs one builder for each group, such as the
 * fight bar, the widgets between levels and the popups, and each hangs its nodes on the canvas
 * root and fills its own fields. Small helpers make the pictures, panels and captioned buttons.
 * Names and child order count as much as looks, since InfinityGameMng finds the order bar's parts
 * by both. The tutorial has to be built after the widgets between levels, because it points at
 * three of them.
 */
#include "game/infinity/InfinityHudBuilder.h"

#include <string>

#include "engine/ui/Ui.h"
#include "game/battle/GamePlayWidgets.h"
#include "game/data/ArmyConfig.h"
#include "game/data/GlobalDefine.h"
#include "game/data/eITEM_ID.h"
#include "game/features/TutMng.h"
#include "game/infinity/InfinityBattleChestMenu.h"
#include "game/infinity/InfinityDisplay.h"
#include "game/infinity/InfinityVictoryMenu.h"

namespace {
namespace ui = engine::ui;
using namespace GamePlayWidgets;

// Gold is for text on dark ground, ink for text on the cream panels.
constexpr glm::vec4 kGold{1.f, 0.86f, 0.35f, 1.f};
constexpr glm::vec4 kInk{0.2f, 0.15f, 0.1f, 1.f};

// Accepts null and gives null when the entity has no text. The callers that set a colour straight
// away rely on getting a label.
ui::Text* TextOf(engine::Entity* e) { return e ? e->get_component<ui::Text>() : nullptr; }

engine::Entity* Picture(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                        const ui::NodeSpec& nodeSpec, bool takesPointer = false) {
    engine::Entity* n = ui::make_node(e, name, parent, nodeSpec);
    auto* img = n->add_component<ui::Image>(sprite);
    img->preserve_aspect = true;
    // Off unless asked for, so that a picture lying on a button does not swallow the press meant
    // for the button.
    img->raycast_target = takesPointer;
    return n;
}

// Unlike Picture, this stretches the sprite to the node's size and leaves the pointer setting
// alone, so callers switch it off where a press should pass through. Alpha fades the sprite
// without tinting it.
engine::Entity* Panel(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                      const ui::NodeSpec& nodeSpec, float alpha = 1.f) {
    engine::Entity* n = ui::make_node(e, name, parent, nodeSpec);
    n->add_component<ui::Image>(sprite)->color = {1.f, 1.f, 1.f, alpha};
    return n;
}

// A picture button whose caption is its first child (so a caption can be looked up as child 0).
engine::Entity* CaptionButton(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                              const ui::NodeSpec& nodeSpec, const std::string& caption, float size = 46.f) {
    engine::Entity* b = ButtonNode(e, name, parent, sprite, nodeSpec);
    // Added straight after the button is made, so that badges put on later come second and the
    // caption stays child 0.
    Label(e, "Text", &b->transform(), caption, ui::NodeSpec::stretch(8.f), size);
    return b;
}

// The "AD" badge of a button that plays a rewarded video.
void AdBadge(engine::Engine& e, engine::Entity* button) {
    engine::Entity* badge =
        Panel(e, "AdsBadge", &button->transform(), "Sprites/UI/button_red", At({1.f, 1.f}, {90.f, 60.f}, {-10.f, -6.f}));
    // The badge covers a corner of its button, and a press there still has to reach the button.
    badge->get_component<ui::Image>()->raycast_target = false;
    Label(e, "Text", &badge->transform(), "AD", ui::NodeSpec::stretch(), 34.f);
}

void BuildTopBar(engine::Engine& eng, engine::Transform* root, InfinityHud& h) {
    // The centre sits 53 below the top edge, half the height of 106, so the bar lies flush with
    // the top of the screen.
    engine::Entity* top = h.top = Panel(eng, "TopUI", root, "Sprites/UI/panel_dark", At({0.5f, 1.f}, {1080.f, 106.f}, {0.f, -53.f}));
    h.levelTxt = Label(eng, "LevelTxt", &top->transform(), "Level 1", At({0.5f, 0.5f}, {360.f, 90.f}, {0.f, 0.f}), 48.f);
    h.playerCount = Label(eng, "PlayerTroops", &top->transform(), "0/100", At({0.f, 0.5f}, {300.f, 90.f}, {190.f, 0.f}), 42.f);
    h.enemyCount = Label(eng, "EnemyTroops", &top->transform(), "0/100", At({1.f, 0.5f}, {300.f, 90.f}, {-290.f, 0.f}), 42.f);
    // Starts empty, as the text is there for a frame counter to fill while the game runs.
    h.fps = Label(eng, "Fps", &top->transform(), "", At({1.f, 0.f}, {120.f, 40.f}, {-70.f, -30.f}), 26.f);
    // Hangs on the root and not on GameplayUI, so it stays available when the fight widgets are
    // hidden.
    h.pauseBtn = ButtonNode(eng, "Button_Pause", root, "Sprites/UI/icon_pause", At({0.f, 1.f}, {110.f, 110.f}, {70.f, -180.f}));
    h.counters = ui::make_node(eng, "Counters", root, At({0.5f, 1.f}, {900.f, 110.f}, {70.f, -180.f}));
}

void BuildFightUI(engine::Engine& eng, engine::Transform* root, InfinityHud& h) {
    // One parent for everything used in a fight, so that a single switch shows or hides the order
    // bar, the bonus list and the speed slider together.
    h.gameplayUI = ui::make_node(eng, "GameplayUI", root, ui::NodeSpec::stretch());
    engine::Transform* g = &h.gameplayUI->transform();
    // The full spec sets the pivot at the bottom centre, so position zero puts the panel's lower
    // edge on the screen's lower edge.
    engine::Entity* bottom =
        Panel(eng, "BottomUI", g, "Sprites/UI/panel_dark", {{0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {1080.f, 200.f}, {0.f, 0.f}});
    engine::Entity* bar = h.orderBar = ui::make_node(eng, "OrderBar", &bottom->transform(), ui::NodeSpec::stretch(10.f));
    const float w = 200.f;
    for (int i = 0; i < 5; ++i) {
        // Five buttons of 200 with gaps of 10, centred on the third: x runs -420, -210, 0, 210,
        // 420. The outer edges lie at 520 either side, inside the 1060 left by the bar's margin.
        const float x = (static_cast<float>(i) - 2.f) * (w + 10.f);
        // The first button is the attack order, and button i after it is formation i - 1: button 3
        // is Btn_Form2 with the picture of formation 2. InfinityGameMng counts the same way, so
        // the order must not change.
        engine::Entity* b = ButtonNode(eng, i == 0 ? "Btn_Attack" : "Btn_Form" + std::to_string(i - 1), &bar->transform(),
                                       i == 0 ? "Sprites/Skills/order_attack" : "Sprites/Formations/" + std::to_string(i - 1),
                                       At({0.5f, 0.5f}, {w, 170.f}, {x, 0.f}));
        // InfinityGameMng::SetHighlight finds this child by its exact name. The negative margin
        // lets it stand out 6 past the button on each side.
        engine::Entity* hl = ui::make_node(eng, "highlight", &b->transform(), ui::NodeSpec::stretch(-6.f));
        // An image without a sprite, used as a plain see-through patch of colour.
        auto* hi = hl->add_component<ui::Image>();
        hi->color = {1.f, 0.85f, 0.2f, 0.35f};
        hi->raycast_target = false;
        hl->set_active(false);
        // The attack order can always be given, so it gets no lock; StartGame likewise begins its
        // ownership check at child 1.
        if (i > 0) {
            // Found by the name "Panel" when a level starts, and shown only over formations the
            // player does not own.
            engine::Entity* cover = Panel(eng, "Panel", &b->transform(), "Sprites/UI/lock", ui::NodeSpec::stretch(), 0.85f);
            cover->set_active(false);
        }
    }

    // Anchor and pivot are both the middle of the left edge, so x at zero puts the panel against
    // the side of the screen.
    engine::Entity* left =
        Panel(eng, "LeftUI", g, "Sprites/UI/panel_dark", {{0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {260.f, 330.f}, {0.f, 79.f}}, 0.7f);
    const char* names[5] = {"HP", "ATK", "DEF", "SPD", "RANGE"};
    for (int i = 0; i < 5; ++i) {
        // Rows 64 apart from the top down: 130, 66, 2, -62, -126. With labels 60 high they reach
        // from 160 to -156, inside a panel that spans 165 either way.
        const float y = 130.f - static_cast<float>(i) * 64.f;
        Label(eng, std::string("Name_") + names[i], &left->transform(), names[i], At({0.f, 0.5f}, {120.f, 60.f}, {80.f, y}), 28.f);
        // The index follows the names above, 0 for HP up to 4 for RANGE. Whoever hands these
        // labels to the manager has to keep that order.
        h.bonus[static_cast<std::size_t>(i)] =
            Label(eng, std::string("Bonus_") + names[i], &left->transform(), "+0", At({1.f, 0.5f}, {130.f, 60.f}, {-70.f, y}), 34.f);
    }

    // The speed slider over the order bar: filled by tapping, draining on its own.
    engine::Entity* speed = ui::make_node(eng, "SpeedUp", g, At({0.5f, 0.f}, {760.f, 130.f}, {0.f, 290.f}));
    Label(eng, "Hint", &speed->transform(), "TAP TO SPEED UP", At({0.5f, 1.f}, {760.f, 56.f}, {0.f, -28.f}), 38.f)
        ->get_component<ui::Text>()
        ->color = kGold;
    engine::Entity* slider = h.speedSlider =
        Panel(eng, "SpdSlider", &speed->transform(), "Sprites/UI/healthbar_bg", At({0.5f, 0.f}, {700.f, 48.f}, {0.f, 34.f}));
    slider->get_component<ui::Image>()->raycast_target = false;
    engine::Entity* fill = Panel(eng, "Fill", &slider->transform(), "Sprites/UI/healthbar_fill_green", ui::NodeSpec::stretch(4.f));
    fill->get_component<ui::Image>()->raycast_target = false;
    auto* sl = slider->add_component<ui::Slider>();
    // The slider draws its value through this rectangle, so the fill has to exist before the
    // slider is tied to it.
    sl->fill_rect = ui::RectTransform::of(*fill);
    // The same scale of 100 points that InfinityGameMng uses for its drain rate. The range is set
    // before the value, so the value is measured against the right limits.
    sl->set_min_value(0.f);
    sl->set_max_value(100.f);
    sl->set_value(0.f);
    // Shows a value and takes none: the manager moves it, and dragging must not.
    sl->set_interactable(false);
    // Hidden until StartGame switches it on for the fight.
    h.gameplayUI->set_active(false);
}

void BuildBetweenLevels(engine::Engine& eng, engine::Transform* root, InfinityHud& h) {
    // Hangs on the root on its own, because the manager shows and hides the enemy count apart from
    // the panels below.
    h.enemyTroops = Label(eng, "EnemyTroopTxt", root, "Enemy Troops: 0", At({0.5f, 1.f}, {900.f, 90.f}, {0.f, -300.f}), 60.f);
    TextOf(h.enemyTroops)->color = kGold;

    // The base troop of the run.
    engine::Entity* base = h.baseTroopPanel =
        Panel(eng, "BaseTroopPanel", root, "Sprites/UI/panel_dark", At({0.5f, 0.f}, {1040.f, 330.f}, {0.f, 870.f}), 0.85f);
    h.baseTroopTitle =
        Label(eng, "Title", &base->transform(), "Choose Your Initial Troops.", At({0.5f, 1.f}, {980.f, 70.f}, {0.f, -45.f}), 44.f);
    const ArmyConfig& army = ArmyConfig::Instance();
    for (int i = 0; i < 5; ++i) {
        // Cards 180 wide at steps of 200, from -400 to 400, leave gaps of 20.
        const float x = (static_cast<float>(i) - 2.f) * 200.f;
        engine::Entity* b = ButtonNode(eng, "BaseTroop_" + std::to_string(i), &base->transform(), "Sprites/UI/card_bg_blue",
                                       At({0.5f, 0.5f}, {180.f, 200.f}, {x, -30.f}));
        // The card's position is also the troop id it asks for. An id missing from the table still
        // gets a card, with the unknown-troop picture.
        const TroopConfig* cfg = army.GetTroopConfigById(i);
        Picture(eng, "Portrait", &b->transform(), cfg ? cfg->GetSpritePath() : "Sprites/UI/troop_unknown",
                At({0.5f, 0.5f}, {150.f, 150.f}, {0.f, 16.f}));
        // Starts empty, since the count is known only once the game runs.
        Label(eng, "Count", &b->transform(), "", At({0.5f, 0.f}, {170.f, 50.f}, {0.f, 26.f}), 36.f);
        // Pushed in id order, so the index in the list is the troop id, and the front one is the
        // card the tutorial points at first.
        h.baseTroopBtns.push_back(b);
    }

    // The roll of the coming level.
    engine::Entity* roll = h.rollPanel =
        Panel(eng, "RandomTroopPanel", root, "Sprites/UI/panel_cream", At({0.5f, 0.f}, {1040.f, 420.f}, {0.f, 490.f}));
    h.battleTitle = Label(eng, "BattleTxt", &roll->transform(), "Battle: 1", At({0.5f, 1.f}, {700.f, 70.f}, {0.f, -95.f}), 50.f);
    TextOf(h.battleTitle)->color = kInk;
    engine::Entity* frame =
        Panel(eng, "PortraitFrame", &roll->transform(), "Sprites/UI/portrait_frame", At({0.5f, 0.5f}, {230.f, 230.f}, {-330.f, -30.f}));
    h.rollPortrait = Picture(eng, "Portrait", &frame->transform(), "Sprites/UI/troop_unknown", ui::NodeSpec::stretch(18.f));
    h.rollLevel = Label(eng, "RollLevel", &roll->transform(), "Lvl 1", At({0.5f, 0.5f}, {220.f, 70.f}, {-90.f, 20.f}), 50.f);
    TextOf(h.rollLevel)->color = kInk;
    h.rollCount = Label(eng, "RollCount", &roll->transform(), "x0", At({0.5f, 0.5f}, {220.f, 80.f}, {-90.f, -70.f}), 64.f);
    TextOf(h.rollCount)->color = kInk;
    h.rollBtn =
        ButtonNode(eng, "RollBtn", &roll->transform(), "Sprites/UI/button_orange", At({0.5f, 0.5f}, {360.f, 150.f}, {270.f, -30.f}));
    // Made before the cost, since the two are told apart by their place under the button.
    Label(eng, "Label", &h.rollBtn->transform(), "Roll", At({0.5f, 0.5f}, {260.f, 90.f}, {0.f, 10.f}), 58.f);                 // child 0
    engine::Entity* cost = ui::make_node(eng, "Cost", &h.rollBtn->transform(), At({0.5f, 0.f}, {200.f, 50.f}, {0.f, 30.f}));  // child 1
    Picture(eng, "Icon", &cost->transform(), GlobalDefine::GetIconPathByID(ITEM_CASH), At({0.f, 0.5f}, {50.f, 50.f}, {50.f, 0.f}));
    Label(eng, "Price", &cost->transform(), "10", At({0.5f, 0.5f}, {110.f, 50.f}, {30.f, 0.f}), 36.f);
    // Hidden at first, so the button shows just its label until a price has to be asked.
    cost->set_active(false);

    // A sibling of the roll panel and not its child, because SetNextLvl switches the panel and the
    // button through separate references.
    h.battleBtn =
        CaptionButton(eng, "BattleBtn", root, "Sprites/UI/button_green", At({0.5f, 0.f}, {480.f, 160.f}, {0.f, 170.f}), "BATTLE!", 64.f);

    // Reinforcements, offered between levels for a watched video.
    engine::Entity* re = h.reinforcePanel =
        Panel(eng, "ReinforcementPanel", root, "Sprites/UI/panel_blue", At({0.5f, 0.5f}, {820.f, 470.f}, {0.f, 330.f}));
    Label(eng, "Title", &re->transform(), "Reinforcements!", At({0.5f, 1.f}, {700.f, 80.f}, {0.f, -70.f}), 54.f);
    engine::Entity* reFrame =
        Panel(eng, "PortraitFrame", &re->transform(), "Sprites/UI/portrait_frame", At({0.5f, 0.5f}, {180.f, 180.f}, {-250.f, -20.f}));
    h.reinforcePortrait = Picture(eng, "Portrait", &reFrame->transform(), "Sprites/UI/troop_unknown", ui::NodeSpec::stretch(14.f));
    h.reinforceLevel = Label(eng, "Level", &re->transform(), "Lvl 1", At({0.5f, 0.5f}, {200.f, 60.f}, {-60.f, 20.f}), 46.f);
    h.reinforceCount = Label(eng, "Count", &re->transform(), "x6", At({0.5f, 0.5f}, {200.f, 70.f}, {-60.f, -60.f}), 56.f);
    h.reinforceBtn = CaptionButton(eng, "WatchBtn", &re->transform(), "Sprites/UI/button_green",
                                   At({0.5f, 0.5f}, {300.f, 130.f}, {210.f, -30.f}), "Get them", 44.f);
    AdBadge(eng, h.reinforceBtn);
    // Stays hidden until an offer is made; InfinityGameMng asks for one after a delay, and only
    // between levels.
    re->set_active(false);
}

void BuildVictory(engine::Engine& eng, engine::Transform* root, InfinityHud& h) {
    engine::Entity* p = Popup(eng, InfinityVictoryMenu::OBJECT_NAME, root, "VICTORY!", {820.f, 760.f});
    // The popup helper is relied on to make a child with this name; the victory content hangs on
    // it.
    engine::Transform* panel = p->transform().find("Panel");
    auto* menu = h.victory = p->add_component<InfinityVictoryMenu>();
    // The first of two pages that fill the same panel. The rewards are on this one, the ways
    // onward on the page made further down, and they lie over each other, so just one may be
    // visible at a time.
    engine::Entity* rewards = ui::make_node(eng, "RewardMenu", panel, ui::NodeSpec::stretch());
    menu->mCoinIcon = Picture(eng, "CoinIcon", &rewards->transform(), GlobalDefine::GetIconPathByID(ITEM_COIND),
                              At({0.5f, 0.5f}, {130.f, 130.f}, {-270.f, 70.f}));
    menu->mRewardText = TextOf(Label(eng, "CoinTxt", &rewards->transform(), "x0", At({0.5f, 0.5f}, {240.f, 90.f}, {-100.f, 70.f}), 56.f));
    menu->mGemIcon =
        Picture(eng, "GemIcon", &rewards->transform(), InfinityItemIcon(ITEM_INFINITY_GEM), At({0.5f, 0.5f}, {130.f, 130.f}, {80.f, 70.f}));
    menu->mInfinityGemRewardTxt =
        TextOf(Label(eng, "GemTxt", &rewards->transform(), "x0", At({0.5f, 0.5f}, {200.f, 90.f}, {240.f, 70.f}), 56.f));
    h.claimBtn = CaptionButton(eng, "ClaimBtn", &rewards->transform(), "Sprites/UI/button_green",
                               At({0.5f, 0.5f}, {330.f, 130.f}, {-180.f, -170.f}), "Claim");
    h.claimx3Btn = CaptionButton(eng, "Claimx3Btn", &rewards->transform(), "Sprites/UI/button_orange",
                                 At({0.5f, 0.5f}, {330.f, 130.f}, {180.f, -170.f}), "Claim x3");
    // Tripling the reward costs a watched video, so this claim button carries the badge and the
    // plain one does not.
    AdBadge(eng, h.claimx3Btn);
    engine::Entity* options = ui::make_node(eng, "OptionMenu", panel, ui::NodeSpec::stretch());
    h.nextLevelBtn = CaptionButton(eng, "NextLevelBtn", &options->transform(), "Sprites/UI/button_green",
                                   At({0.5f, 0.5f}, {460.f, 130.f}, {0.f, 20.f}), "Next level");
    h.victoryHomeBtn = CaptionButton(eng, "HomeBtn", &options->transform(), "Sprites/UI/button_red",
                                     At({0.5f, 0.5f}, {460.f, 130.f}, {0.f, -140.f}), "Home");
    // The options wait behind the reward page: the player claims first and then chooses the next
    // level or home.
    options->set_active(false);
    // The menu is given both pages and both claim buttons to work with. The next-level and home
    // buttons go only into the HUD struct, for the caller to wire.
    menu->mRewardMenu = rewards;
    menu->mOptionMenu = options;
    menu->mClaimBtn = h.claimBtn;
    menu->mClaimx3Btn = h.claimx3Btn;
}

void BuildFail(engine::Engine& eng, engine::Transform* root, InfinityHud& h) {
    engine::Entity* p = h.failMenu = Popup(eng, "FailMenu", root, "DEFEAT", {820.f, 760.f});
    engine::Transform* panel = p->transform().find("Panel");
    // The wording matches what GameEnded writes on a loss, so the number here is just a starting
    // text.
    h.highestTxt = Label(eng, "HighestTxt", panel, "Highest Battle: 1", At({0.5f, 0.5f}, {700.f, 70.f}, {0.f, 135.f}), 48.f);
    TextOf(h.highestTxt)->color = kGold;
    h.currentTxt = Label(eng, "CurrentTxt", panel, "Current Battle: 1", At({0.5f, 0.5f}, {700.f, 70.f}, {0.f, 60.f}), 48.f);
    h.restartBtn =
        CaptionButton(eng, "RestartBtn", panel, "Sprites/UI/button_blue", At({0.5f, 0.5f}, {440.f, 110.f}, {0.f, -50.f}), "Start over");
    h.failHomeBtn = CaptionButton(eng, "HomeBtn", panel, "Sprites/UI/button_red", At({0.5f, 0.5f}, {440.f, 110.f}, {0.f, -170.f}), "Home");
}

void BuildChest(engine::Engine& eng, engine::Transform* root, const InfinitySceneLayout& L, InfinityHud& h) {
    // The title is left empty because it depends on the chest, and the menu gets the title's text
    // component below to fill in.
    engine::Entity* p = Popup(eng, InfinityBattleChestMenu::OBJECT_NAME, root, "", {820.f, 760.f});
    engine::Transform* panel = p->transform().find("Panel");
    auto* menu = h.chest = p->add_component<InfinityBattleChestMenu>();
    // Looked up by name and skipped when the popup made none, in which case mTextTitle keeps its
    // initial value.
    if (engine::Transform* title = panel->find("Title")) {
        menu->mTextTitle = title->entity().get_component<ui::Text>();
        // Inside the panel's frame: the longer titles (rare, epic) shrink to fit.
        if (auto* rt = ui::RectTransform::of(title->entity())) rt->set_size_delta({600.f, 90.f});
        menu->mTextTitle->font_size = 44.f;
        menu->mTextTitle->best_fit = true;
        menu->mTextTitle->best_fit_min = 24.f;
        menu->mTextTitle->best_fit_max = 44.f;
    }
    // Starts with the first chest's picture; the menu holds the image component, so it can swap
    // the sprite for the type that dropped.
    engine::Entity* img = Picture(eng, "ChestImage", panel, L.chests[0].sprite, At({0.5f, 0.5f}, {300.f, 300.f}, {0.f, 50.f}));
    menu->mChestImage = img->get_component<ui::Image>();
    // Copies the sprites by chest type, so the layout must describe at least three chests, in the
    // order of the type numbers.
    for (std::size_t t = 0; t < 3; ++t) menu->ListChestImg[t] = L.chests[t].sprite;
    engine::Entity* rewards = ui::make_node(eng, "RewardCanvas", panel, ui::NodeSpec::stretch());
    engine::Entity* coin = ui::make_node(eng, "Coin", &rewards->transform(), At({0.5f, 0.5f}, {330.f, 150.f}, {-180.f, 60.f}));
    Picture(eng, "Icon", &coin->transform(), GlobalDefine::GetIconPathByID(ITEM_COIND), At({0.f, 0.5f}, {120.f, 120.f}, {60.f, 0.f}));
    Label(eng, "CoinTxt", &coin->transform(), "0", At({1.f, 0.5f}, {200.f, 90.f}, {-100.f, 0.f}), 56.f);
    engine::Entity* cash = ui::make_node(eng, "Cash", &rewards->transform(), At({0.5f, 0.5f}, {330.f, 150.f}, {180.f, 60.f}));
    Picture(eng, "Icon", &cash->transform(), GlobalDefine::GetIconPathByID(ITEM_CASH), At({0.f, 0.5f}, {120.f, 120.f}, {60.f, 0.f}));
    Label(eng, "CashTxt", &cash->transform(), "0", At({1.f, 0.5f}, {200.f, 90.f}, {-100.f, 0.f}), 56.f);
    // The coin and cash amounts stay out of sight while the chest is still closed.
    rewards->set_active(false);
    h.openChestBtn =
        CaptionButton(eng, "OpenBtn", panel, "Sprites/UI/button_green", At({0.5f, 0.5f}, {300.f, 110.f}, {-165.f, -180.f}), "Open");
    AdBadge(eng, h.openChestBtn);
    // Open and Skip share a row: 300 wide at 165 either side of the centre, they cover -315 to -15
    // and 15 to 315. Only Open carries the badge, as skipping costs no video.
    h.skipChestBtn =
        CaptionButton(eng, "SkipBtn", panel, "Sprites/UI/button_grey", At({0.5f, 0.5f}, {300.f, 110.f}, {165.f, -180.f}), "Skip");
    h.claimChestBtn =
        CaptionButton(eng, "ClaimBtn", panel, "Sprites/UI/button_green", At({0.5f, 0.5f}, {400.f, 110.f}, {0.f, -180.f}), "Claim");
    // Claim stands in the middle of the same row, from -200 to 200, and would cover parts of both
    // other buttons. It starts hidden and may be shown only once they are gone.
    h.claimChestBtn->set_active(false);
    menu->mOpenBtn = h.openChestBtn;
    menu->mSkipBtn = h.skipChestBtn;
    menu->mClaimBtn = h.claimChestBtn;
    menu->mRewardCanvas = rewards;
}

void BuildPause(engine::Engine& eng, engine::Transform* root, InfinityHud& h) {
    // Has the size of the other popups. InfinityGameMng stops the clock while its pause menu is
    // up, so nothing here should count on game time passing.
    engine::Entity* p = h.pauseMenu = Popup(eng, "PauseMenu", root, "PAUSED", {820.f, 760.f});
    engine::Transform* panel = p->transform().find("Panel");
    h.resumeBtn = CaptionButton(eng, "Resume", panel, "Sprites/UI/button_green", At({0.5f, 0.5f}, {460.f, 130.f}, {0.f, 40.f}), "Resume");
    h.pauseHomeBtn = CaptionButton(eng, "Home", panel, "Sprites/UI/button_red", At({0.5f, 0.5f}, {460.f, 130.f}, {0.f, -120.f}), "Leave");
}

// The first Infinity battle's tutorial: its tap presses the first base troop, the roll and the
// battle button in turn, then tells the player to tap the screen for speed.
void BuildTutorial(engine::Engine& eng, engine::Transform* root, InfinityHud& h) {
    // The arrow's tip on the element's upper-left corner, the arrow over the element: the first
    // element is the leftmost base troop, so an arrow left of it would stand off the screen.
    TutMng* tut = h.tutorial = TutMng::BuildOverlay(eng, root, "InfinityTutorial", TUT_INFINITY_BATTLE, 0.25f, {0.f, 0.5f}, 0.f);
    engine::Entity* menu = tut->mTutMenu.get();
    // The steps in the order the player has to press them. Taking the front of the list needs at
    // least one base troop card, so BuildBetweenLevels must have run before.
    tut->mListUIObjStep = {h.baseTroopBtns.front(), h.rollBtn, h.battleBtn};
    // Anchored at the centre, so that the closing words, set to (0, 0), stand in the middle.
    engine::Entity* panel =
        Panel(eng, "TextPanel", &menu->transform(), "Sprites/UI/panel_cream", At({0.5f, 0.5f}, {1000.f, 200.f}, {0.f, 520.f}));
    // The words may lie over other widgets, and a tap on them should still get through.
    panel->get_component<ui::Image>()->raycast_target = false;
    // Inside the panel's wooden frame; the longer lines shrink to fit rather than run over it.
    engine::Entity* text = Label(eng, "Text", &panel->transform(), "", ui::NodeSpec::stretch(60.f), 44.f);
    TextOf(text)->color = kInk;
    TextOf(text)->best_fit = true;
    TextOf(text)->best_fit_min = 22.f;
    TextOf(text)->best_fit_max = 44.f;
    // Handed over so that the tutorial can change the words from step to step; the label itself
    // starts empty.
    tut->mText = TextOf(text);
    panel->set_active(false);
}

void BuildLoading(engine::Engine& eng, engine::Transform* root, InfinityHud& h) {
    engine::Entity* loading = h.loading = ui::make_node(eng, "LoadingScreen", root, ui::NodeSpec::stretch());
    // A plain dark fill with full opacity, stretched over the screen, so nothing of the scene
    // shows through during the load.
    loading->add_component<ui::Image>()->color = {0.05f, 0.05f, 0.08f, 1.f};
    Label(eng, "LoadingText", &loading->transform(), "Loading...", At({0.5f, 0.5f}, {600.f, 100.f}, {0.f, 60.f}), 56.f);
    engine::Entity* slider = h.loadingSlider =
        Panel(eng, "LoadingSlider", &loading->transform(), "Sprites/UI/healthbar_bg", At({0.5f, 0.5f}, {800.f, 40.f}, {0.f, -40.f}));
    engine::Entity* fill = Panel(eng, "Fill", &slider->transform(), "Sprites/UI/healthbar_fill_green", ui::NodeSpec::stretch());
    // No range is set here, unlike on the speed slider: the load's progress is written to it as it
    // comes, so the default range has to suit that progress.
    slider->add_component<ui::Slider>()->fill_rect = ui::RectTransform::of(*fill);
    // Out of sight until the player leaves for the main scene.
    loading->set_active(false);
}
}  // namespace

InfinityHud InfinityHudBuilder::Build(engine::Engine& eng, const InfinitySceneSetup& setup) {
    InfinityHud h;
    // The canvas comes first, as each builder below hangs its nodes on its transform.
    h.mainUI = ui::make_canvas(eng, "MainUI", 10);
    engine::Transform* root = &h.mainUI->transform();
    BuildFightUI(eng, root, h);
    BuildTopBar(eng, root, h);
    BuildBetweenLevels(eng, root, h);
    BuildVictory(eng, root, h);
    BuildFail(eng, root, h);
    BuildChest(eng, root, setup.layout, h);
    BuildPause(eng, root, h);
    // Reads the base troop cards, the roll button and the battle button out of h, so it cannot
    // move above BuildBetweenLevels.
    BuildTutorial(eng, root, h);
    BuildLoading(eng, root, h);
    return h;
}
