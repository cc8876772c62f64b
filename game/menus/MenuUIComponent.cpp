#include "game/menus/MenuUIComponent.h"

#include "engine/ui/RectTransform.h"

engine::Entity* MenuUIComponent::Root() const { return mRootUI ? mRootUI.get() : &entity(); }

void MenuUIComponent::on_start() {
    engine::Entity* root = Root();
    if (auto* rt = engine::ui::RectTransform::of(*root)) rt->set_anchored_position({0.f, 0.f});
    // Depth too: a page left pushed back in the layout would draw behind the 3D scenery.
    glm::vec3 p = root->transform().local_position();
    root->transform().set_local_position({p.x, p.y, 0.f});
    if (mMenuDef != MENU_MAIN) root->set_active(false);
}

void MenuUIComponent::OnEnter() { Root()->set_active(true); }

void MenuUIComponent::OnExit() { Root()->set_active(false); }
