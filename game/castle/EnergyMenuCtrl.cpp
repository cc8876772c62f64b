/*
 * Runs two upgrade tracks through one cycle: opening the panel rereads both saved levels and draws
 * them, and each button press goes through Buy, which takes the coins, saves the new level and
 * redraws. The level held in memory serves both as the index into its value list and as the factor
 * of the next price. It must therefore be loaded before anything is drawn or bought.
 */
#include "game/castle/EnergyMenuCtrl.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/io/Preferences.h"
#include "game/castle/CastleCoins.h"
#include "game/data/GlobalDefine.h"
#include "game/services/AnalyticsMng.h"

namespace {

// The upper bound is held at 0 for an empty list, because std::clamp needs a low bound that is not
// above the high one. With ten entries, 12 becomes 9 and -3 becomes 0.
int Clamped(int level, std::size_t size) { return std::clamp(level, 0, std::max(0, static_cast<int>(size) - 1)); }

std::string OneDecimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

}  // namespace

int EnergyMenuCtrl::SavedInitLvl() const {
    return Clamped(engine::prefs().get_int(GlobalDefine::PREF_ENE_INIT_LVL, 1), mListInitValue.size());
}

int EnergyMenuCtrl::SavedSpdLvl() const {
    return Clamped(engine::prefs().get_int(GlobalDefine::PREF_ENE_SPD_LVL, 1), mListSpdValue.size());
}

int EnergyMenuCtrl::InitValue(int level) const {
    // Clamping still gives index 0 for an empty list, so emptiness has to be tested first.
    return mListInitValue.empty() ? 0 : mListInitValue[static_cast<std::size_t>(Clamped(level, mListInitValue.size()))];
}

float EnergyMenuCtrl::SpdValue(int level) const {
    return mListSpdValue.empty() ? 0.f : mListSpdValue[static_cast<std::size_t>(Clamped(level, mListSpdValue.size()))];
}

void EnergyMenuCtrl::ReadLevels() {
    mCurrentInitLvl = SavedInitLvl();
    mCurrentSpdLvl = SavedSpdLvl();
}

void EnergyMenuCtrl::on_start() { ReadLevels(); }

void EnergyMenuCtrl::SetPriceLabel(engine::ui::Button* btn, int price) {
    if (!btn) return;
    engine::Transform* first = btn->transform().child(0);
    engine::Transform* label = first ? first->child(1) : nullptr;
    if (auto* t = label ? label->entity().get_component<engine::ui::Text>() : nullptr) t->set_text(std::to_string(price));
}

void EnergyMenuCtrl::ShowPrices() {
    const int coins = CastleCoins::Get();
    if (mInitBtn) {
        SetPriceLabel(mInitBtn.get(), Price(mCurrentInitLvl));
        mInitBtn->set_interactable(Price(mCurrentInitLvl) <= coins);
        // Hidden on the last entry: with ten values, level 9 gives 10 <= 9 + 1.
        mInitBtn->entity().set_active(!InitAtTop());
    }
    if (mSpdBtn) {
        SetPriceLabel(mSpdBtn.get(), Price(mCurrentSpdLvl));
        mSpdBtn->set_interactable(Price(mCurrentSpdLvl) <= coins);
        mSpdBtn->entity().set_active(!SpdAtTop());
    }
    if (mEnInitValueTxt) mEnInitValueTxt->set_text(std::to_string(InitValue(mCurrentInitLvl)));
    if (mEnSpdTxt) mEnSpdTxt->set_text(OneDecimal(SpdValue(mCurrentSpdLvl)));
}

void EnergyMenuCtrl::OnEnter() {
    ReadLevels();
    entity().set_active(true);
    ShowPrices();
}

void EnergyMenuCtrl::OnExit() { entity().set_active(false); }

void EnergyMenuCtrl::OnUpdateInit() { Buy(true); }

void EnergyMenuCtrl::OnUpdateSpd() { Buy(false); }

void EnergyMenuCtrl::Buy(bool init) {
    // A reference, so the increment below changes the member that ShowPrices reads. The price is
    // worked out before it: leaving level 2 costs 100, not 150.
    int& level = init ? mCurrentInitLvl : mCurrentSpdLvl;
    const bool atTop = init ? InitAtTop() : SpdAtTop();
    const int price = Price(level);
    const int coins = CastleCoins::Get();
    // A level past the list's end would be paid for and buy nothing.
    if (!atTop && coins >= price) {
        ++level;
        AnalyticsMng::Instance().LogEvent(init ? "EneInitUpdate" : "EneSpdUpdate", "lvl", level);
        engine::prefs().set_int(init ? GlobalDefine::PREF_ENE_INIT_LVL : GlobalDefine::PREF_ENE_SPD_LVL, level);
        CastleCoins::Set(coins - price);
        coinsChanged.invoke();
    }
    // Both tracks are redrawn, since coins spent on one may put the other out of reach.
    ShowPrices();
}
