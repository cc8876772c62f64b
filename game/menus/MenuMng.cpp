#include "game/menus/MenuMng.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/DevOverlay.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "game/menus/MenuPage.h"
#include "game/menus/MenuUIComponent.h"

MenuMng::Slide MenuMng::SlideFor(E_MENU_TRANSITION_DIR dir, E_MENU_TRANSITION_TYPE type) {
    Slide s;
    float side = 0.f;
    if (dir == E_ANIM_VERTICAL_LTR) side = -SLIDE_DISTANCE;  // comes from, and leaves to, the left
    if (dir == E_ANIM_VERTICAL_RTL) side = SLIDE_DISTANCE;
    if (side == 0.f) return s;
    if (type == E_JUMP_IN) {
        s.start = {side, 0.f};
        s.ease = engine::Ease::OutBack;
    } else if (type == E_JUMP_OUT) {
        s.end = {side, 0.f};
        s.ease = engine::Ease::InBack;
    } else {
        s.implemented = false;
    }
    return s;
}

engine::Tween* MenuMng::PlayMenuTransition(engine::Entity* menuElement, E_MENU_TRANSITION_DIR dir, E_MENU_TRANSITION_TYPE type,
                                           TransitionDoneCallback finisCallback) {
    if (!menuElement) return nullptr;
    auto* rt = engine::ui::RectTransform::of(*menuElement);
    if (!rt) {
        engine::log::warn("Menu transition on \"", menuElement->name(), "\", which is not a UI node");
        return nullptr;
    }
    const Slide s = SlideFor(dir, type);
    if (!s.implemented) engine::log::warn("WARNING!!!!  Anim type is not implemeted");

    engine::tween::kill(*rt);  // the slide in progress, without its callback
    rt->set_anchored_position(s.start);
    engine::ui::RectTransform* node = rt;
    const glm::vec2 end = s.end;
    // Real time: settings and other panels open over a paused battle, where scaled time stands still.
    return &engine::ui::tween_anchor_pos(*rt, end, ANIM_DURATION)
                .ease(s.ease)
                .unscaled()
                .on_complete([node, end, cb = std::move(finisCallback)] {
                    node->set_anchored_position(end);
                    if (cb) cb();
                });
}

// --- pages ---

namespace {
bool IsPage(eMenuDef m) {
    return m == MENU_MAIN || m == MENU_TROOP || m == MENU_TROOP_SHOP || m == MENU_COMMANDER || m == MENU_FORM || m == MENU_INFINITY_BATTLE;
}

}  // namespace

MenuMng* MenuMng::Instance() { return engine::SingleInstance<MenuMng>::get(); }

void MenuMng::on_create() {
    if (!engine::SingleInstance<MenuMng>::claim(engine(), *this)) {
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }
    // Kept with its root: the main canvas, which holds every page this manager switches.
    entity().transform().root()->entity().keep_across_scenes();
}

void MenuMng::on_destroy() {
    if (!mIsDuplicate) engine::SingleInstance<MenuMng>::release(engine(), *this);
}

void MenuMng::on_start() { EnterMenu(MENU_MAIN); }

void MenuMng::tick() {
    if (!FPS) return;
    // A developer's readout: shown with the developer overlay only, never to a player.
    const bool shown = engine::DevOverlay::is_shown(engine());
    if (FPS->entity().active_self() != shown) FPS->entity().set_active(shown);
    if (!shown) return;
    const float dt = engine().clock().unscaled_delta_time();
    // Rounded: a 60 Hz frame is 1/60 s only to float precision, and truncating showed 59.
    FPS->set_text(std::to_string(dt > 0.f ? std::lround(1.f / dt) : 0L));
}

eMenuDef MenuMng::CurrentMenuDef() const {
    engine::Entity* cur = mCurrentMenu.get();
    if (!cur) return MENU_COUNT;
    const auto* ui = cur->get_component<MenuUIComponent>();
    return ui ? ui->mMenuDef : MENU_COUNT;
}

engine::Entity* MenuMng::PageFor(eMenuDef menu) const {
    switch (menu) {
        case MENU_MAIN:
            return mMainMenu.get();
        case MENU_TROOP:
            return mTroopMenu.get();
        case MENU_TROOP_SHOP:
            return mShopMenu.get();
        case MENU_COMMANDER:
            return mCommanderMenu.get();
        case MENU_FORM:
            return mFormMenu.get();
        case MENU_INFINITY_BATTLE:
            return mInfinityMenu.get();
        default:
            return nullptr;
    }
}

void MenuMng::PageEnter(engine::Entity* page) {
    if (MenuPage* p = MenuPage::Of(page)) p->OnEnter();
}

void MenuMng::PageExit(engine::Entity* page) {
    if (MenuPage* p = MenuPage::Of(page)) p->OnExit();
}

void MenuMng::OpenMenu(int id) {
    if (id < 0 || id >= MENU_COUNT) {
        engine::log::warn("OpenMenu: ", id, " is not a page number");
        return;
    }
    EnterMenu(static_cast<eMenuDef>(id));
}

void MenuMng::EnterMenu(eMenuDef menu) {
    if (menu == CurrentMenuDef()) return;
    engine::Entity* page = PageFor(menu);
    if (!page) {
        // Panels are opened by their owners, never here. A page the scene lacks keeps the current
        // page: its button is hidden, but a stray call must not leave the player on a blank screen.
        if (IsPage(menu)) engine::log::warn("EnterMenu: page ", static_cast<int>(menu), " is not in this scene");
        return;
    }
    switch (menu) {
        case MENU_MAIN:
            ExitCurrentMenu(MENU_MAIN);
            mCurrentMenu = page;
            PageEnter(page);
            if (m3DWorld) m3DWorld->set_active(true);
            break;
        case MENU_TROOP:
        case MENU_COMMANDER:
            ExitCurrentMenu(menu);
            mCurrentMenu = page;
            PageEnter(page);
            break;
        case MENU_TROOP_SHOP:
        case MENU_INFINITY_BATTLE:
            // The sliding pages come in over the old one before it leaves.
            PageEnter(page);
            ExitCurrentMenu(menu);
            mCurrentMenu = page;
            PlayMenuTransition(page, E_ANIM_VERTICAL_LTR, E_JUMP_IN, [] {});
            break;
        case MENU_FORM:
            PageEnter(page);
            ExitCurrentMenu(menu);
            mCurrentMenu = page;
            PlayMenuTransition(page, E_ANIM_VERTICAL_RTL, E_JUMP_IN, [] {});
            break;
        default:
            break;
    }
}

void MenuMng::ExitCurrentMenu(eMenuDef menu) {
    engine::Entity* cur = mCurrentMenu.get();
    const eMenuDef def = CurrentMenuDef();
    if (!cur || def == menu) return;
    switch (def) {
        case MENU_MAIN:
            PageExit(cur);
            if (m3DWorld) m3DWorld->set_active(false);
            break;
        case MENU_TROOP:
        case MENU_TROOP_SHOP:
        case MENU_COMMANDER:
        case MENU_FORM:
        case MENU_INFINITY_BATTLE:
            PageExit(cur);
            break;
        default:
            break;
    }
}
