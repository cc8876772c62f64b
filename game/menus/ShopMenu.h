#pragma once
// The shop page (MENU_TROOP_SHOP): one card per offer of the page's table, each with its picture,
// name, what it grants and its coin price on the buy button. Slides in from the left through the
// menu manager and out to the left when left.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/menus/MenuPage.h"

class IapItemCtrl;

class ShopMenu : public engine::Behaviour, public MenuPage {
public:
    static constexpr std::string_view OBJECT_NAME = "ShopMenu";

    engine::Ref<engine::Entity> mListOffers;  // the offer cards' parent

    void OnEnter() override;
    void OnExit() override;

    // The offer of a pack on this page, or nullptr.
    IapItemCtrl* GetOffer(std::string_view packId) const;

    // The page (hidden, with its offers and counters) under `canvas`.
    static ShopMenu* Create(engine::Engine& e, engine::Transform* canvas);

private:
    void HideBoughtOffers();
};
