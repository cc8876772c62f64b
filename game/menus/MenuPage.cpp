/*
 * Finds an object's page behaviour; a null object gives nullptr.
 */
#include "game/menus/MenuPage.h"

#include "engine/core/Entity.h"

MenuPage* MenuPage::Of(const engine::Entity* page) { return page ? page->get_component<MenuPage>() : nullptr; }
