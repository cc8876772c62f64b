#pragma once
// Every page, panel and popup of the menus carries one: it knows which page it is and shows or
// hides its root. At scene start only the main page is visible, each root back at position zero.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/menus/eMenuDef.h"

class MenuUIComponent : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> mRootUI;  // empty: this object itself
    eMenuDef mMenuDef = MENU_MAIN;

    void OnEnter();
    void OnExit();

    engine::Entity* Root() const;

protected:
    void on_start() override;
};
