#pragma once
// The menu manager of the main scene: exactly one page is current, entering a page makes the
// previous one leave, and some pages slide in. It also carries the one slide animation every page,
// panel and popup uses (and the battle result screen). One for the process: it lives on the main
// canvas, which is kept across scene loads, and a later copy removes itself.
#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/menus/eMenuDef.h"

class MenuMng : public engine::Behaviour {
public:
    using TransitionDoneCallback = std::function<void()>;

    static constexpr float ANIM_DURATION = 0.3f;
    static constexpr float SLIDE_DISTANCE = 1080.f;  // one canvas width

    // Slides `menuElement` (a node of a canvas) between its off-screen and home positions. The
    // element is placed at the start point at once; when the slide ends it sits exactly on the end
    // point and `finisCallback` (may be empty) runs. Hiding an element that slid out is the
    // callback's job. A new slide of the same element replaces the one in progress: its callback
    // is dropped, so a panel reopened while it was closing is not hidden by the old close.
    // Returns the tween (nullptr when the element is not a UI node and nothing moved).
    static engine::Tween* PlayMenuTransition(engine::Entity* menuElement, E_MENU_TRANSITION_DIR dir, E_MENU_TRANSITION_TYPE type,
                                             TransitionDoneCallback finisCallback);

    struct Slide {
        glm::vec2 start{0.f};
        glm::vec2 end{0.f};
        engine::Ease ease = engine::Ease::Flash;
        bool implemented = true;  // false: a sliding direction with an unknown type
    };
    static Slide SlideFor(E_MENU_TRANSITION_DIR dir, E_MENU_TRANSITION_TYPE type);

    static constexpr std::string_view OBJECT_NAME = "MenuMng";
    // The surviving manager, or nullptr.
    static MenuMng* Instance();

    // Scene-set: the six pages (each carries a MenuUIComponent and its page behaviour; an empty
    // one is a page this build does not have yet, and entering it is ignored) and the scenery
    // shown behind the main map only.
    engine::Ref<engine::Entity> mMainMenu, mTroopMenu, mShopMenu, mCommanderMenu, mFormMenu, mInfinityMenu;
    engine::Ref<engine::Entity> m3DWorld;
    engine::Ref<engine::ui::Text> FPS;  // the frame counter: shown with the developer overlay only

    // Switches pages; entering the current page again is ignored. Panels and popups are opened by
    // their owners, never through here.
    void EnterMenu(eMenuDef menu);
    // The page buttons pass the page number.
    void OpenMenu(int id);
    void OnBackToMain() { EnterMenu(MENU_MAIN); }
    // Makes the current page leave unless it is `menu`; the current page stays recorded.
    void ExitCurrentMenu(eMenuDef menu);

    engine::Entity* CurrentMenu() const { return mCurrentMenu.get(); }
    // Whether the scene has the page `menu` (its slot above is set).
    bool HasPage(eMenuDef menu) const { return PageFor(menu) != nullptr; }
    // MENU_COUNT before the first page is entered.
    eMenuDef CurrentMenuDef() const;

protected:
    void on_create() override;
    void on_start() override;
    void tick() override;
    void on_destroy() override;

private:
    engine::Entity* PageFor(eMenuDef menu) const;
    static void PageEnter(engine::Entity* page);
    static void PageExit(engine::Entity* page);

    engine::Ref<engine::Entity> mCurrentMenu;
    bool mIsDuplicate = false;
};
