#pragma once
// The portal detail popup (MENU_PORTAL_POPUP): the portal's picture, its seconds between spawns,
// the price of its next step and one button that unlocks ("Unlock"), upgrades ("Upgrade") or says
// the portal is done ("Max Lvl"). The price shown is the one the step charges.
#include <functional>
#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/menus/PortalCtrl.h"

class PortalPopup : public engine::Behaviour, public PortalDetailView {
public:
    static constexpr std::string_view OBJECT_NAME = "PortalPopup";
    // An unlocked portal's picture: the cyan of the portal's glow.
    static constexpr glm::vec4 ActiveColor{81.f / 255.f, 1.f, 239.f / 255.f, 1.f};
    static constexpr glm::vec4 LOCKED_COLOR{0.5f, 0.5f, 0.5f, 1.f};
    static constexpr float DIM_LEVEL = 0.45f;    // a button out of reach: darkened, still readable
    static constexpr float PULSE_PERIOD = 1.6f;  // seconds of the unlocked picture's breathing
    static constexpr float PULSE_SCALE = 0.06f;

    // Scene-set.
    engine::Ref<engine::ui::Text> mCostTxt, mUpgradeTxt, mSpeedTxt, mTitleTxt;
    engine::Ref<engine::ui::Text> mButtonCostTxt;  // the amount in the button's price group
    engine::Ref<engine::Entity> mVfx;              // shown for unlocked portals
    engine::Ref<engine::ui::Image> mIgame;         // the portal's picture, breathing while unlocked
    engine::Ref<engine::ui::Button> mUpgradeBtn;   // children 1 and 2: the price decorations
    engine::Ref<engine::Entity> upgradeValueTxt;   // the price group
    engine::Ref<engine::Entity> mRootUI;           // the popup's root (carries the MenuUIComponent)
    // Run when the popup closes (the troops page refreshes what it shows of the portals).
    std::function<void()> mOnClosed;

    void OnEnter(PortalCtrl* portal) override;
    void UpdateUI();
    // Bound to the popup's button.
    void OnUpgrade();
    // Bound to the close button.
    void OnExit();

    PortalCtrl* Portal() const { return mPortal.get(); }
    bool IsAnimating() const { return mAnimating; }

protected:
    void tick() override;

private:
    engine::Ref<PortalCtrl> mPortal;
    bool mAnimating = false;
    float mPulseTime = 0.f;
};
