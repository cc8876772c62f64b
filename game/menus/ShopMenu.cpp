/*
 * Builds the shop page as a node tree in code and matches its offer cards to what the player
 * already owns. Create lays out the counters, the back button and a scrolling list, then adds one
 * card per entry of ShopPageOffers. On entry the cards of bought packs are switched off before
 * MenuUIComponent on the same entity shows the page. On leaving, the slide plays first and the
 * page is hidden from its callback. Cards are looked up by pack id among the children of
 * mListOffers, so cards have to stay direct children of that node.
 */
#include "game/menus/ShopMenu.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Ui.h"
#include "game/data/GlobalDefine.h"
#include "game/data/ShopMng.h"
#include "game/data/ShopOffers.h"
#include "game/menus/IapItemCtrl.h"
#include "game/menus/MenuMng.h"
#include "game/menus/MenuUIComponent.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/UpdateInventory.h"

namespace ui = engine::ui;

// The cards are filtered before the page is shown, so a bought offer is already gone when the
// player sees the list. Without a MenuUIComponent the entity is simply switched on.
void ShopMenu::OnEnter() {
    HideBoughtOffers();
    if (auto* c = entity().get_component<MenuUIComponent>()) {
        c->OnEnter();
    } else {
        entity().set_active(true);
    }
}

void ShopMenu::OnExit() {
    engine::Ref<ShopMenu> self(this);
    // Hiding waits for the transition's callback, as switching the page off at once would cut the
    // slide short. The callback holds a Ref instead of a bare this: if the page is gone by then,
    // get() gives null and nothing is done.
    MenuMng::PlayMenuTransition(&entity(), E_ANIM_VERTICAL_LTR, E_JUMP_OUT, [self] {
        ShopMenu* menu = self.get();
        if (!menu) return;
        if (auto* c = menu->entity().get_component<MenuUIComponent>()) {
            c->OnExit();
        } else {
            menu->entity().set_active(false);
        }
    });
}

// Searches the list's direct children in order and skips those without an IapItemCtrl. The first
// match wins if two cards share a pack id. Null means either no list or no such card, so callers
// have to test the result.
IapItemCtrl* ShopMenu::GetOffer(std::string_view packId) const {
    if (!mListOffers) return nullptr;
    for (engine::Transform* t : mListOffers->transform().children())
        if (auto* offer = t->entity().get_component<IapItemCtrl>())
            if (offer->StorePackId == packId) return offer;
    return nullptr;
}

// Troop pack cards are set both ways on each call, so a card comes back if its pack no longer
// counts as owned. The beginner card is only ever switched off here, and an unset preference reads
// as 0 and leaves it alone.
void ShopMenu::HideBoughtOffers() {
    // A troop pack is sold until its troop is owned.
    for (std::string_view pack : {ShopMng::GOLEM_PACK, ShopMng::WAR_MACHINE_PACK, ShopMng::DRAGON_PACK})
        if (IapItemCtrl* offer = GetOffer(pack)) offer->entity().set_active(!ShopMng::IsPackOwned(pack));
    // The beginner pack is sold once per player.
    if (engine::prefs().get_int(GlobalDefine::PREF_BEGINNER_PURCHASED, 0) != 1) return;
    if (IapItemCtrl* offer = GetOffer(ShopMng::BEGINNER_PACK)) offer->entity().set_active(false);
}

// --- the page

namespace {
using MenuWidgets::At;
using MenuWidgets::kGold;
using MenuWidgets::kSlice;

// Nothing on the page but its buttons takes the pointer.
using MenuWidgets::Passive::Label;
using MenuWidgets::Passive::Picture;

using MenuWidgets::Grouped;

// Across the card's 960 units, the icon frame covers 25 to 225, the texts 245 to 640 and the buy
// button 675 to 935. Changing one of these widths means checking its neighbours.
void OfferCard(engine::Engine& e, engine::Transform* list, const ShopOfferDef& def) {
    engine::Entity* card = ui::make_node(e, std::string("Offer_") + def.storePackId, list, At({0.5f, 1.f}, {960.f, 250.f}, {0.f, 0.f}));
    auto* offer = card->add_component<IapItemCtrl>();
    offer->StorePackId = def.storePackId;
    offer->OfflinePrice = def.offlinePrice;
    offer->mTitle = def.title;
    engine::Transform* c = &card->transform();
    Picture(e, "Plate", c, "Sprites/UI/panel_dark", ui::NodeSpec::stretch(), true);
    ui::Image* frame = Picture(e, "IconFrame", c, "Sprites/UI/portrait_frame", At({0.f, 0.5f}, {200.f, 200.f}, {125.f, 0.f}));
    Picture(e, "Icon", &frame->transform(), def.icon, ui::NodeSpec::stretch(22.f));
    // The texts take the band between the picture and the buy button and end well before it: the
    // title and the contents shrink to fit there rather than run into the price.
    constexpr float kTextLeft = 245.f, kTextRight = 640.f;
    // Nodes are placed by their centre, so the left and right limits are turned into a width of
    // 395 and a centre of 442.5.
    constexpr float kTextWidth = kTextRight - kTextLeft, kTextCentre = (kTextLeft + kTextRight) * 0.5f;
    ui::Text* title =
        Label(e, "Title", c, def.title, At({0.f, 0.5f}, {kTextWidth, 80.f}, {kTextCentre, 45.f}), 54.f, ui::TextAnchor::MiddleLeft);
    title->color = kGold;
    title->best_fit = true;
    title->best_fit_min = 34.f;
    title->best_fit_max = 54.f;
    ui::Text* grants =
        Label(e, "Grants", c, def.grants, At({0.f, 0.5f}, {kTextWidth, 60.f}, {kTextCentre, -40.f}), 28.f, ui::TextAnchor::MiddleLeft);
    grants->best_fit = true;
    grants->best_fit_min = 20.f;
    grants->best_fit_max = 28.f;

    // 35 units right of the texts, 25 from the card's edge.
    engine::Entity* buy = ui::make_node(e, "BuyBtn", c, At({1.f, 0.5f}, {260.f, 130.f}, {-155.f, 0.f}));
    auto* plate = buy->add_component<ui::Image>("Sprites/UI/button_green");
    plate->type = ui::ImageType::Sliced;
    plate->slice_border = kSlice;
    // On the 260 wide plate the coin covers 11 to 85 and the price 98 to 242, which leaves 13
    // units between them.
    Picture(e, "Coin", &buy->transform(), GlobalDefine::GetIconPathByID(ITEM_COIND), At({0.f, 0.5f}, {74.f, 74.f}, {48.f, 2.f}));
    // Right of the coin, inside the plate's rim.
    ui::Text* price = Label(e, "Price", &buy->transform(), Grouped(def.offlinePrice), At({0.5f, 0.5f}, {144.f, 80.f}, {40.f, 0.f}), 44.f);
    price->best_fit = true;
    price->best_fit_min = 28.f;
    price->best_fit_max = 44.f;
    // The handler keeps a bare pointer to the offer. That relies on the button and the offer
    // belonging to the same card and going away together.
    buy->add_component<ui::Button>()->on_click.add([offer] { offer->OnBuy(); });
}

void Counters(engine::Engine& e, engine::Transform* page) {
    engine::Entity* bar = ui::make_node(e, "PlayerInventory", page, At({0.5f, 1.f}, {1040.f, 120.f}, {0.f, -80.f}));
    bar->set_tag(std::string(UpdateInventory::TAG));
    auto* inv = bar->add_component<UpdateInventory>();
    // Makes one plate with its icon and hands back the value text, which reads "0" until
    // UpdateInventory writes to it. The icon is centred 20 units inside the plate's left edge and
    // is 104 wide, so it sticks out by 32.
    const auto counter = [&](const std::string& name, const std::string& icon, float x) {
        ui::Image* plate = Picture(e, name, &bar->transform(), "Sprites/UI/panel_dark", At({0.5f, 0.5f}, {330.f, 96.f}, {x, 0.f}), true);
        Picture(e, "Icon", &plate->transform(), icon, At({0.f, 0.5f}, {104.f, 104.f}, {20.f, 4.f}));
        return Label(e, "Value", &plate->transform(), "0", At({0.5f, 0.5f}, {220.f, 80.f}, {40.f, 0.f}), 50.f);
    };
    inv->TxGold = counter("Coins", GlobalDefine::GetIconPathByID(ITEM_COIND), -60.f);
    inv->TxGem = counter("Gems", GlobalDefine::GetIconPathByID(ITEM_CASH), 300.f);
}
}  // namespace

ShopMenu* ShopMenu::Create(engine::Engine& e, engine::Transform* canvas) {
    ShopMenu* menu = nullptr;
    // The pointer is filled in inside the callback and returned after it, so this depends on build
    // running the callback before it returns.
    e.build([&] {
        engine::Entity* root = ui::make_node(e, std::string(OBJECT_NAME), canvas, ui::NodeSpec::stretch());
        root->add_component<ui::Image>()->color = {0.08f, 0.12f, 0.2f, 1.f};
        root->add_component<MenuUIComponent>()->mMenuDef = MENU_TROOP_SHOP;
        menu = root->add_component<ShopMenu>();
        engine::Transform* r = &root->transform();

        Counters(e, r);
        engine::Entity* back = ui::make_node(e, "Back", r, At({0.f, 1.f}, {130.f, 130.f}, {100.f, -80.f}));
        auto* backPlate = back->add_component<ui::Image>("Sprites/UI/button_orange");
        backPlate->type = ui::ImageType::Sliced;
        backPlate->slice_border = kSlice;
        Picture(e, "Icon", &back->transform(), "Sprites/UI/icon_back", ui::NodeSpec::stretch(20.f));
        // Leaving goes through the menu manager, looked up at the time of the click; without one
        // the button does nothing.
        back->add_component<ui::Button>()->on_click.add([] {
            if (MenuMng* menus = MenuMng::Instance()) menus->OnBackToMain();
        });
        Label(e, "Title", r, "SHOP", At({0.5f, 1.f}, {700.f, 120.f}, {0.f, -230.f}), 84.f)->color = kGold;

        // The size is relative to the stretched anchors: 30 units stay free at each side, 340 at
        // the top (210 + 130) and 80 at the bottom (210 - 130). The title ends 290 below the top,
        // so the cards are clipped 50 units under it.
        engine::Entity* view = ui::make_node(e, "Viewport", r, {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-60.f, -420.f}, {0.f, -130.f}});
        view->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.f};  // drags between the cards
        view->add_component<ui::RectMask>();
        auto* scroll = view->add_component<ui::ScrollRect>();
        scroll->horizontal = false;
        engine::Entity* content =
            ui::make_node(e, "Content", &view->transform(), {{0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 100.f}, {0.f, 0.f}});
        // The content hangs from the viewport's top edge and grows downwards. Its height of 100 is
        // only a start, as the fitter replaces it with what the rows need: three cards take 10 + 3
        // * 250 + 2 * 24 = 808 units.
        auto* rows = content->add_component<ui::VerticalLayoutGroup>();
        rows->spacing = 24.f;
        rows->child_alignment = 1;
        rows->padding.top = 10.f;
        content->add_component<ui::ContentSizeFitter>()->vertical_fit = ui::ContentSizeFitter::Fit::PreferredSize;
        scroll->content = ui::RectTransform::of(*content);
        // GetOffer searches this node's children, so it has to be the same node the cards are
        // created under.
        menu->mListOffers = content;
        for (const ShopOfferDef& def : ShopPageOffers()) OfferCard(e, &content->transform(), def);
        // MenuUIComponent hides the page when it starts; the menu manager shows it.
    });
    return menu;
}
