/*
 * Keeps the energy of a castle battle and mirrors it in the panel. SetActiveEnergy prepares a
 * battle from the saved upgrades, tick then fills the bar up to Cap(), and UseEnergy and
 * UpdateEnergySpawner spend from it. mLevel selects both the cap and the next price, so changes to
 * it are followed by ShowTexts.
 */
#include "game/castle/EnergyCtrl.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"
#include "game/castle/EnergyMenuCtrl.h"

EnergyCtrl* EnergyCtrl::Instance() { return engine::SingleInstance<EnergyCtrl>::get(); }

std::string EnergyCtrl::SpdText(float spd) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Spd: %.1f", static_cast<double>(spd));
    return buf;
}

void EnergyCtrl::on_create() {
    if (!engine::SingleInstance<EnergyCtrl>::claim(engine(), *this)) {
        // Set before the object is destroyed, because on_destroy reads it to leave the first
        // instance's claim in place.
        mIsDuplicate = true;
        engine().destroy_now(entity());
    }
}

void EnergyCtrl::on_destroy() {
    if (!mIsDuplicate) engine::SingleInstance<EnergyCtrl>::release(engine(), *this);
}

float EnergyCtrl::Cap() const {
    if (mListMaxlvlValue.empty()) return 0.f;
    // A level outside the table uses its nearest end instead of reading past it.
    const auto i = static_cast<std::size_t>(std::clamp(mLevel, 0, static_cast<int>(mListMaxlvlValue.size()) - 1));
    return static_cast<float>(mListMaxlvlValue[i]);
}

int EnergyCtrl::UpgradePrice() const {
    if (AtTopLevel() || mLevel < 0 || mLevel >= static_cast<int>(mListRequireUpdateValue.size())) return 0;
    return mListRequireUpdateValue[static_cast<std::size_t>(mLevel)];
}

void EnergyCtrl::ShowEnergy() {
    if (mEnergySlider) mEnergySlider->set_value(mEnergy);
    if (mCurrentEnTxt) mCurrentEnTxt->set_text(std::to_string(static_cast<int>(mEnergy)));
}

void EnergyCtrl::ShowTexts() {
    if (mEnergySlider) mEnergySlider->set_max_value(Cap());
    if (mMaxEnTxt) mMaxEnTxt->set_text("MAX: " + std::to_string(static_cast<int>(Cap())));
    if (mUpdateCost) mUpdateCost->set_text(AtTopLevel() ? std::string("MAX") : std::to_string(UpgradePrice()));
    if (mSpdTxt) mSpdTxt->set_text(SpdText(mEnergySpd));
    ShowEnergy();
}

void EnergyCtrl::on_start() {
    mDefualtEneSpd = mEnergySpd;
    ShowTexts();
}

void EnergyCtrl::SetActiveEnergy(bool active) {
    if (EnergyMenuCtrl* menu = mEneMenu.get()) {
        mInitialEnergy = menu->InitValue(menu->SavedInitLvl());
        mEnergySpd = mDefualtEneSpd = menu->SpdValue(menu->SavedSpdLvl());
    }
    ShowTexts();
    ResetEnergy();
    mActiveEnergy = active;
    // Needs the reset above, since Cap() depends on mLevel: with a first cap of 100, a starting
    // value of 150 begins at 100.
    mEnergy = std::min(static_cast<float>(mInitialEnergy), Cap());
    ShowEnergy();
}

void EnergyCtrl::ResetEnergy() {
    mLevel = 0;
    mEnergySpd = mDefualtEneSpd;
    ShowTexts();
}

void EnergyCtrl::tick() {
    if (!mActiveEnergy) return;
    mEnergy = std::clamp(mEnergy + mEnergySpd * engine::Time::delta_time(), 0.f, Cap());
    ShowEnergy();
    if (mEneUpdateInactive) mEneUpdateInactive->set_active(!CanUpgrade());
}

void EnergyCtrl::UpdateEnergySpawner() {
    if (!CanUpgrade()) return;
    // Read before mLevel rises, as the price belongs to the level being left. With the default
    // tables, 60 energy at level 0 pays 50, keeps 10 and gets a cap of 150.
    const int price = UpgradePrice();
    ++mLevel;
    // Compounds with each upgrade: 3 becomes 3.6, then 4.32. ResetEnergy returns to the base rate
    // in mDefualtEneSpd.
    mEnergySpd *= UPGRADE_RATE;
    mEnergy -= static_cast<float>(price);
    ShowTexts();
    if (mUpdateVFX) mUpdateVFX->play();
    if (mSoundPlayer && mUpdateSound) mSoundPlayer->play_one_shot(mUpdateSound);
}

void EnergyCtrl::UseEnergy(float en) {
    // Too little energy leaves the bar untouched and the caller is not told.
    if (mEnergy < en) return;
    mEnergy -= en;
    ShowEnergy();
}
