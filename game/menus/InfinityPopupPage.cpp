/*
 * Builds the infinity popup with its shop and joins it to the map around it. Create reads the
 * shop's tables, lays out the panel and its cards, and then gives InfinityBattlePopup its hooks
 * for sliding, being shown, leaving and playing, so that the popup needs no knowledge of MenuMng
 * or MainMenu. The page's own OnEnter and OnExit just pass the call to the popup. A purchase
 * starts at a card's button, runs in InfinityShopItem and shows on the map's counters through the
 * InfinityDisplay made here.
 */
#include "game/menus/InfinityPopupPage.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/io/Json.h"
#include "engine/ui/Ui.h"
#include "game/data/GlobalDefine.h"
#include "game/data/eITEM_ID.h"
#include "game/infinity/InfinityBattlePopup.h"
#include "game/infinity/InfinityConfig.h"
#include "game/infinity/InfinityRules.h"
#include "game/infinity/InfinityShopItem.h"
#include "game/menus/Fx_Collect.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuMng.h"
#include "game/menus/MenuUIComponent.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/UpdateInventory.h"

namespace {
namespace ui = engine::ui;
using namespace MenuWidgets;

// Black at 62 percent, for the image that covers the whole canvas behind the panel.
constexpr glm::vec4 kDim{0.f, 0.f, 0.f, 0.62f};
constexpr glm::vec4 kInk{0.42f, 0.27f, 0.14f, 1.f};  // dark text on the cream panel

// The plate is drawn sliced. An empty caption makes no label, for buttons that carry an icon or a
// price of their own.
ui::Button* MakeButton(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                       const ui::NodeSpec& nodeSpec, const std::string& caption, float size) {
    ui::Image* img = Picture(e, name, parent, sprite, nodeSpec, true);
    auto* b = img->entity().add_component<ui::Button>();
    if (!caption.empty())
        Label(e, "Text", &img->transform(), caption, ui::NodeSpec::stretch(10.f), size, ui::TextAnchor::MiddleCenter, Hit::Passes);
    return b;
}

// The mode's tables; a damaged file leaves the shop as first designed and the map usable (the
// content check names the fault).
InfinityConfig ShopTables() {
    // Only a ContentError is replaced by the default tables; any other exception leaves Create
    // before a node has been built.
    try {
        return InfinityConfig::Load();
    } catch (const engine::ContentError& err) {
        engine::log::error("InfinitiBattlePopup: ", err.what());
        return InfinityConfig{};
    }
}

// The shop's purchases show on the main map's counters, with icons flying from the item.
InfinityDisplay MapDisplay(engine::Engine& e, engine::Transform* canvas) {
    // One effect node serves all the cards, since the display copied into each card holds a Ref to
    // this same Fx_Collect.
    engine::Entity* fxObj = ui::make_node(e, "InfinityCollectFx", canvas, {.size = {10.f, 10.f}});
    auto* fx = fxObj->add_component<Fx_Collect>();
    fx->mMainCanVas = &canvas->entity();
    engine::Ref<Fx_Collect> fly = fx;
    // The counters are looked up by tag at each use instead of being kept, so a display that is
    // built later or replaced is still found. Without an engine, a tagged entity or the component
    // the result is null, and the callers then skip their work.
    const auto counters = []() -> UpdateInventory* {
        engine::Engine* eng = engine::Engine::current();
        engine::Entity* display = eng ? eng->find_with_tag(UpdateInventory::TAG) : nullptr;
        return display ? display->get_component<UpdateInventory>() : nullptr;
    };
    InfinityDisplay d;
    d.showGain = [counters](int item, int amount) {
        if (UpdateInventory* shown = counters()) shown->UpdateResource(item, amount);
    };
    // The shared effect is set up anew for each purchase: target, icon and start position have to
    // be in place before PlayEffect, or the icons would follow the previous one.
    d.playCollect = [counters, fly](int item, engine::Entity& from) {
        UpdateInventory* shown = counters();
        if (!shown || !fly) return;
        // Cash flies to the gem text; any other item flies to the gold text.
        const ui::Text* target = item == ITEM_CASH ? shown->TxGem.get() : shown->TxGold.get();
        if (target) fly->mTargetTrans = &target->entity();
        fly->mIconSprite = InfinityItemIcon(item);
        fly->transform().set_position(from.transform().position());
        fly->PlayEffect();
    };
    return d;
}

// One item of the shop: its picture and amount on a card, and the buy button with its price.
InfinityShopItem* ShopCard(engine::Engine& e, engine::Transform* parent, const InfinityConfig::ShopItem& item, glm::vec2 pos,
                           InfinityBattlePopup* popup, const InfinityDisplay& display, int index) {
    // The card itself lets touches pass, so only its buy button reacts.
    ui::Image* card = Picture(e, "ShopItem_" + std::to_string(index), parent, "Sprites/UI/panel_blue",
                              At({0.5f, 0.5f}, {390.f, 330.f}, pos), true, Hit::Passes);
    engine::Transform* c = &card->transform();
    Picture(e, "Icon", c, InfinityItemIcon(item.item), At({0.5f, 1.f}, {130.f, 130.f}, {0.f, -85.f}), false, Hit::Passes)->preserve_aspect =
        true;
    Label(e, "Amount", c, InfinityRules::CountText(item.value), At({0.5f, 0.5f}, {360.f, 64.f}, {0.f, -10.f}), 52.f,
          ui::TextAnchor::MiddleCenter, Hit::Passes);
    ui::Button* buy = MakeButton(e, "BuyBtn", c, "Sprites/UI/button_green", At({0.5f, 0.f}, {300.f, 100.f}, {0.f, 66.f}), {}, 44.f);
    Picture(e, "Gem", &buy->transform(), InfinityItemIcon(ITEM_INFINITY_GEM), At({0.f, 0.5f}, {72.f, 72.f}, {56.f, 0.f}), false,
            Hit::Passes)
        ->preserve_aspect = true;
    Label(e, "Cost", &buy->transform(), std::to_string(item.cost), At({0.5f, 0.5f}, {170.f, 80.f}, {34.f, 0.f}), 48.f,
          ui::TextAnchor::MiddleCenter, Hit::Passes);
    // The component sits on the card and gets its own copies of the cost, amount and item, so
    // nothing points back into the tables, which go away when Create returns.
    auto* shopItem = card->entity().add_component<InfinityShopItem>();
    shopItem->mCost = item.cost;
    shopItem->mValue = item.value;
    shopItem->mItemType = item.item;
    shopItem->mPopup = popup;
    shopItem->mDisplay = display;
    // The click can come long after this function has returned, so it goes through a Ref and does
    // nothing if the card is gone.
    engine::Ref<InfinityShopItem> ref = shopItem;
    buy->on_click.add([ref] {
        if (ref) ref->OnBuy();
    });
    return shopItem;
}
}  // namespace

InfinityPopupPage* InfinityPopupPage::Create(engine::Engine& e, engine::Transform* canvas, MainMenu* main, std::function<void()> onPlay) {
    // Read before the build starts, so a damaged file is dealt with before the first node exists.
    const InfinityConfig tables = ShopTables();
    InfinityPopupPage* page = nullptr;
    e.build([&] {
        engine::Entity* root = ui::make_node(e, InfinityBattlePopup::OBJECT_NAME, canvas, ui::NodeSpec::stretch());
        // Dims the map under it and keeps its touches away from it.
        root->add_component<ui::Image>()->color = kDim;
        auto* menu = root->add_component<MenuUIComponent>();
        menu->mMenuDef = MENU_INFINITY_BATTLE;
        auto* popup = root->add_component<InfinityBattlePopup>();
        page = root->add_component<InfinityPopupPage>();
        page->mPopup = popup;

        engine::Entity* node = ui::make_node(e, "PopupNode", &root->transform(), {.size = {940.f, 1360.f}, .pos = {0.f, 20.f}});
        auto* panel = node->add_component<ui::Image>("Sprites/UI/panel_cream");
        panel->type = ui::ImageType::Sliced;
        panel->slice_border = kSlice;
        engine::Transform* p = &node->transform();
        popup->mPopupNode = node;

        ui::Image* header =
            Picture(e, "Header", p, "Sprites/UI/panel_blue", At({0.5f, 1.f}, {640.f, 130.f}, {0.f, -10.f}), true, Hit::Passes);
        Label(e, "Title", &header->transform(), "INFINITY", ui::NodeSpec::stretch(), 66.f, ui::TextAnchor::MiddleCenter, Hit::Passes);
        ui::Button* close = MakeButton(e, "CloseBtn", p, "Sprites/UI/icon_close", At({1.f, 1.f}, {120.f, 120.f}, {-40.f, -40.f}), {}, 40.f);
        // MakeButton draws its picture sliced, which would distort an icon, so the cross is set
        // back to a simple image that keeps its proportions.
        close->entity().get_component<ui::Image>()->type = ui::ImageType::Simple;
        close->entity().get_component<ui::Image>()->preserve_aspect = true;

        ui::Text* highest = Label(e, "HighestTxt", p, "Highest Battle Level: 0", At({0.5f, 1.f}, {860.f, 80.f}, {0.f, -200.f}), 54.f,
                                  ui::TextAnchor::MiddleCenter, Hit::Passes);
        highest->color = kInk;
        popup->mHighestTxt = highest;
        ui::Image* gemPlate =
            Picture(e, "Gems", p, "Sprites/UI/panel_dark", At({0.5f, 1.f}, {340.f, 100.f}, {0.f, -300.f}), true, Hit::Passes);
        Picture(e, "Icon", &gemPlate->transform(), InfinityItemIcon(ITEM_INFINITY_GEM), At({0.f, 0.5f}, {96.f, 96.f}, {20.f, 2.f}), false,
                Hit::Passes)
            ->preserve_aspect = true;
        popup->mGemTxt = Label(e, "GemTxt", &gemPlate->transform(), "0", At({0.5f, 0.5f}, {200.f, 80.f}, {40.f, 0.f}), 50.f,
                               ui::TextAnchor::MiddleCenter, Hit::Passes);

        ui::Text* shopTitle = Label(e, "ShopTitle", p, "INFINITY SHOP", At({0.5f, 1.f}, {700.f, 70.f}, {0.f, -400.f}), 48.f,
                                    ui::TextAnchor::MiddleCenter, Hit::Passes);
        shopTitle->color = kInk;
        const InfinityDisplay display = MapDisplay(e, canvas);
        // At most four items fit, in two columns and two rows: item 0 goes to (-205, 90), 1 to
        // (205, 90), 2 to (-205, -260) and 3 to (205, -260). Cards of 390 by 330 leave gaps of 20
        // both ways. Further items in the table are left out, and a shorter table leaves places
        // empty.
        for (std::size_t i = 0; i < tables.shop.size() && i < 4; ++i) {
            const float x = i % 2 == 0 ? -205.f : 205.f;
            const float y = i < 2 ? 90.f : -260.f;
            page->mItems.emplace_back(ShopCard(e, p, tables.shop[i], {x, y}, popup, display, static_cast<int>(i)));
        }

        ui::Button* play =
            MakeButton(e, "PlayBtn", p, "Sprites/UI/button_orange", At({0.5f, 0.f}, {520.f, 150.f}, {0.f, 110.f}), "PLAY", 70.f);

        // The hooks below run long after Create has returned, and the main menu is not part of
        // this page, so they hold Refs and test each one before use.
        engine::Ref<InfinityPopupPage> self = page;
        engine::Ref<MenuUIComponent> menuRef = menu;
        engine::Ref<MainMenu> mainRef = main;
        popup->mSlide = [](engine::Entity& n, bool in, const std::function<void()>& done) {
            // Paused (a closing time scale), nothing slides: the node is put in place at once.
            if (engine::Time::time_scale() != 1.f) {
                if (auto* rt = ui::RectTransform::of(n)) {
                    // A slide still under way is stopped first, or it would move the node again
                    // after it has been put in place.
                    engine::tween::kill(*rt);
                    rt->set_anchored_position({0.f, 0.f});
                }
                // The same follow-up as after a real slide, so opening and closing also complete
                // while paused.
                if (done) done();
                return;
            }
            // When PlayMenuTransition returns false, done is called here, so the steps that wait
            // for the end of the slide still follow.
            if (!MenuMng::PlayMenuTransition(&n, E_ANIM_VERTICAL_RTL, in ? E_JUMP_IN : E_JUMP_OUT, done) && done) done();
        };
        popup->mOnShown = [menuRef, self] {
            if (menuRef) menuRef->OnEnter();
            // Moved to the end of the canvas's children, so the popup is drawn over its siblings,
            // including any added after it was built.
            if (self) self->entity().transform().set_as_last_sibling();
        };
        popup->mOnLeft = [menuRef, mainRef] {
            // The popup's menu component leaves first, and only then is the main menu brought
            // back.
            if (menuRef) menuRef->OnExit();
            if (mainRef) mainRef->BackToMainMenu();
        };
        // Moved out of the parameter, so onPlay must not be used after this line.
        popup->mOnPlay = std::move(onPlay);
        engine::Ref<InfinityBattlePopup> popupRef = popup;
        // Closing goes through the popup rather than hiding the root, so the slide and the leaving
        // hook get their turn.
        close->on_click.add([popupRef] {
            if (popupRef) popupRef->OnExit();
        });
        play->on_click.add([popupRef] {
            if (popupRef) popupRef->Play();
        });
    });
    return page;
}

// Only the popup is told; the menu component follows through the mOnShown and mOnLeft hooks set in
// Create.
void InfinityPopupPage::OnEnter() {
    if (mPopup) mPopup->OnEnter();
}

void InfinityPopupPage::OnExit() {
    if (mPopup) mPopup->OnExit();
}

InfinityBattlePopup* InfinityPopupPage::Popup() const { return mPopup.get(); }

// Plain pointers in the order of the shop's table, four at most. A card that no longer exists
// gives a null entry rather than shifting the others, so test each before use.
std::vector<InfinityShopItem*> InfinityPopupPage::Items() const {
    std::vector<InfinityShopItem*> items;
    for (const auto& i : mItems) items.push_back(i.get());
    return items;
}
