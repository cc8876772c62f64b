/*
 * Holds one portal's level, spawn interval and price, and carries out its paid steps. OnUpgrade
 * checks the level cap and the cash, changes its own fields, then writes them to the profile,
 * saves and redraws through InitData. Opening the button leads to the detail view, or to a refusal
 * while the campaign stage is still locked.
 */
#include "game/menus/PortalCtrl.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/menus/LockedSlot.h"
#include "game/menus/MenuPage.h"
#include "game/services/AnalyticsMng.h"

// Widened to 64 bits because cost * 19 leaves the int range above about 113 million. The division
// drops the fraction: 5 gives 95 / 10 = 9.
int PortalCtrl::GrownPrice(int cost) { return static_cast<int>(static_cast<std::int64_t>(cost) * 19 / 10); }

// The value is rounded to tenths before the whole-number test, so 5.04 becomes 5.0 and reads
// "Speed: 5s".
std::string PortalCtrl::SpeedText(float seconds) {
    // Tenths are what the steps move by; more digits would only show float noise.
    const float tenths = std::round(seconds * 10.f) / 10.f;
    char buf[32];
    if (std::fabs(tenths - std::round(tenths)) < 1e-4f)
        std::snprintf(buf, sizeof buf, "Speed: %ds", static_cast<int>(std::lround(tenths)));
    else
        std::snprintf(buf, sizeof buf, "Speed: %.1fs", static_cast<double>(tenths));
    return buf;
}

// With a stored price of 100 the unlock charges 100 and stores 190; the next step charges 361 and
// stores 361, and the one after charges 685.
int PortalCtrl::StepPrice() const { return mLevel == 0 ? mUpgradeCost : GrownPrice(mUpgradeCost); }

bool PortalCtrl::OnUpgrade() {
    if (IsMaxLevel()) return false;  // the popup's button is off there; a stray call must not go past
    PlayerProfile& profile = PlayerProfile::Instance();
    Inventory& inventory = profile.GetInventoryProfile();
    // Taken before the level and the stored price change, since StepPrice depends on both.
    const int price = StepPrice();
    if (inventory.GetQuantityById(ITEM_CASH) < price) return false;
    const int before = mLevel;
    mLevel = before + 1;
    if (before == 0 && mId != 0) AnalyticsMng::Instance().LogUserUnlockPortal(mId);  // portal 0 comes open
    // The unlock to level 1 leaves the interval alone; from 6 s, level 2 gives 5.5 s and level 5
    // gives 4 s.
    if (mLevel >= 2) mSpd -= SPEED_UP;
    mUpgradeCost = GrownPrice(mUpgradeCost);
    inventory.AddItem(ITEM_CASH, -price);
    profile.GetArmyProfile().UpGradePortal(mId, mLevel, mSpd, mUpgradeCost);
    // A failed save is only logged: the step stays in memory and the call still returns true.
    if (!profile.SaveProfile()) engine::log::error("portal ", mId, ": upgraded, but the profile could not be saved");
    InitData(mLevel, mSpd, mUpgradeCost);
    return true;
}

void PortalCtrl::InitData(int level, float speed, int baseCost) {
    mLevel = level;
    mSpd = speed;
    mUpgradeCost = baseCost;
    Tint();
}

void PortalCtrl::UpdateUI() {
    if (mLevel >= MAX_LEVEL) return;
    Tint();
}

void PortalCtrl::Tint() {
    if (mPortalImage) mPortalImage->color = mLevel != 0 ? UNLOCKED_TINT : LOCKED_TINT;
    if (mLevelTxt) {
        if (mLevel != 0)
            mLevelTxt->set_text("Lvl " + std::to_string(mLevel));
        else
            mLevelTxt->set_text(IsStageLocked() ? "Win stage " + std::to_string(mUnlockLevel) : std::string("Locked"));
    }
    if (mSpeedTxt) mSpeedTxt->set_text(SpeedText(mSpd));
}

// With mUnlockLevel 20, battle 20 means 19 stages won and the portal stays locked; battle 21 opens
// it.
bool PortalCtrl::IsStageLocked() const {
    // The battle's rule: the stages won so far are the ones before the next to play.
    return PlayerProfile::Instance().GetCurrentBattleID() - 1 < mUnlockLevel;
}

std::string PortalCtrl::UnlockCondition() const { return "Win stage " + std::to_string(mUnlockLevel) + " to unlock this portal"; }

void PortalCtrl::OnOpenDetailMenu() {
    if (IsStageLocked()) {
        LockedSlot::Refuse(entity(), UnlockCondition());
        return;
    }
    engine::Entity* popup = mDetailPopup.get();
    if (!popup) return;
    // The detail view comes first because only it is told which portal was tapped; a plain page or
    // a bare object is simply opened.
    if (auto* detail = popup->get_component<PortalDetailView>()) {
        detail->OnEnter(this);
    } else if (MenuPage* page = MenuPage::Of(popup)) {
        page->OnEnter();
    } else {
        popup->set_active(true);
    }
}
