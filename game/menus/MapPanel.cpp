/*
 * Opens and closes a panel by pairing its show or hide step with the shared slide of MenuMng.
 * Enter shows first and then slides; Exit slides first, and everything else waits in the slide's
 * callback.
 */
#include "game/menus/MapPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuMng.h"
#include "game/menus/MenuUIComponent.h"

namespace MapPanel {

void Enter(engine::Entity& panel, engine::Entity* slider, E_MENU_TRANSITION_DIR dir) {
    if (auto* c = panel.get_component<MenuUIComponent>()) {
        c->OnEnter();
    } else {
        panel.set_active(true);
    }
    MenuMng::PlayMenuTransition(slider ? slider : &panel, dir, E_JUMP_IN, nullptr);
}

void Exit(engine::Entity& panel, engine::Entity* slider, E_MENU_TRANSITION_DIR dir, std::function<void()> afterHidden) {
    // The callback runs after the slide, when the panel may be gone, so it holds a reference and
    // checks it instead of keeping the bare pointer.
    engine::Ref<engine::Entity> self(&panel);
    MenuMng::PlayMenuTransition(slider ? slider : &panel, dir, E_JUMP_OUT, [self, after = std::move(afterHidden)] {
        engine::Entity* p = self.get();
        if (!p) return;
        if (auto* c = p->get_component<MenuUIComponent>()) {
            c->OnExit();
        } else {
            p->set_active(false);
        }
        if (after) after();
        if (engine::Entity* canvas = p->engine().find_any("MainCanVas"))
            if (engine::Transform* t = canvas->transform().find(MainMenu::OBJECT_NAME))
                if (auto* main = t->entity().get_component<MainMenu>()) main->BackToMainMenu();
    });
}

}  // namespace MapPanel
