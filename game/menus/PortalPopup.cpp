/*
 * Shows one portal's next step and passes the button's tap on to that portal. OnEnter opens the
 * root and remembers the portal, and UpdateUI then reads everything from it, so the popup keeps no
 * copy of level or price. UpdateUI also decides whether the picture pulses, which tick carries out
 * frame by frame.
 */
#include "game/menus/PortalPopup.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Engine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/menus/MenuUIComponent.h"
#include "game/menus/MenuWidgets.h"

namespace {
// Without a separate root set in the scene, the popup opens and closes its own entity.
engine::Entity* Root(engine::Entity& self, const engine::Ref<engine::Entity>& root) { return root ? root.get() : &self; }
}  // namespace

void PortalPopup::OnEnter(PortalCtrl* portal) {
    engine::Entity* root = Root(entity(), mRootUI);
    if (auto* c = root->get_component<MenuUIComponent>())
        c->OnEnter();
    else
        root->set_active(true);
    mPortal = portal;
    UpdateUI();
}

// mOnClosed runs first, while the popup is still open; the root is closed or deactivated after it.
void PortalPopup::OnExit() {
    if (mOnClosed) mOnClosed();
    engine::Entity* root = Root(entity(), mRootUI);
    if (auto* c = root->get_component<MenuUIComponent>())
        c->OnExit();
    else
        root->set_active(false);
}

// The result isn't needed: after a refused step UpdateUI redraws the same state, and after a paid
// one it shows the new level, price and affordability.
void PortalPopup::OnUpgrade() {
    if (PortalCtrl* p = mPortal.get()) p->OnUpgrade();
    UpdateUI();
}

void PortalPopup::UpdateUI() {
    PortalCtrl* p = mPortal.get();
    if (!p) return;
    const int price = p->StepPrice();
    // Portal ids count from 0, so id 0 is titled "Portal 1".
    if (mTitleTxt) mTitleTxt->set_text("Portal " + std::to_string(p->mId + 1));
    if (mCostTxt) {
        mCostTxt->set_text(MenuWidgets::Grouped(price));
        // At the last level there is no step left to price.
        if (engine::Entity* line = mCostTxt->entity().parent(); line && line != &entity()) line->set_active(!p->IsMaxLevel());
    }
    if (mButtonCostTxt) mButtonCostTxt->set_text(MenuWidgets::Grouped(price));
    if (mSpeedTxt) mSpeedTxt->set_text(PortalCtrl::SpeedText(p->mSpd));
    engine::ui::Button* btn = mUpgradeBtn.get();
    // Relies on the child order of the button: indexes 1 and 2 must be the price decorations. A
    // missing child is skipped.
    const auto decorations = [btn](bool shown) {
        if (!btn) return;
        for (int i : {1, 2})
            if (engine::Transform* t = btn->transform().child(i)) t->entity().set_active(shown);
    };
    if (!p->IsMaxLevel()) {
        if (mUpgradeTxt) mUpgradeTxt->set_text("Upgrade");
        decorations(true);
        // Uses the same StepPrice and the same "enough cash" limit as PortalCtrl::OnUpgrade, so
        // having exactly the price enables the button.
        const bool affordable = PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_CASH) >= price;
        if (btn) {
            btn->set_interactable(affordable);
            btn->set_grey_level(affordable ? 1.f : DIM_LEVEL);
        }
        if (upgradeValueTxt) upgradeValueTxt->set_active(affordable);
        // The affordable case above has already set the price group; the locked branch below hides
        // it again, so the order of these steps matters.
        if (p->mLevel != 0) {
            if (mVfx) mVfx->set_active(true);
            if (mIgame) mIgame->color = ActiveColor;
            mAnimating = true;
        } else {
            if (mUpgradeTxt) mUpgradeTxt->set_text("Unlock");
            if (mVfx) mVfx->set_active(false);
            if (mIgame) mIgame->color = LOCKED_COLOR;
            mAnimating = false;
            // The button's price group goes; the price line above it (mCostTxt) still says it.
            if (upgradeValueTxt) upgradeValueTxt->set_active(false);
        }
    } else {
        if (mUpgradeTxt) mUpgradeTxt->set_text("Max Lvl");
        if (upgradeValueTxt) upgradeValueTxt->set_active(false);
        if (btn) {
            btn->set_interactable(false);
            btn->set_grey_level(DIM_LEVEL);
        }
        decorations(false);
        if (mVfx) mVfx->set_active(true);
        if (mIgame) mIgame->color = ActiveColor;
        mAnimating = true;
    }
    // tick stops touching the picture once mAnimating is false, so a scale left in mid-pulse by
    // another portal has to be reset here.
    if (!mAnimating && mIgame) mIgame->transform().set_local_scale(glm::vec3(1.f));
}

void PortalPopup::tick() {
    if (!mAnimating || !mIgame) return;
    // Unscaled time keeps the pulse running at the same pace whatever the game's time scale.
    mPulseTime += engine().clock().unscaled_delta_time();
    // One full sine wave per PULSE_PERIOD: the scale is 1.06 at 0.4 s, 1 at 0.8 s and 0.94 at 1.2
    // s.
    const float s = 1.f + PULSE_SCALE * std::sin(mPulseTime * 2.f * std::numbers::pi_v<float> / PULSE_PERIOD);
    mIgame->transform().set_local_scale(glm::vec3(s));
}
