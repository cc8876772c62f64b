/*
 * Reads and writes one row, health or charge, of a unit's Bars entry. Nothing is stored here but
 * the way to the entry: each call looks the slot up again through the unit's own record, so a bar
 * stays right when slots are renumbered. Once the unit has left, setters do nothing and getters
 * return zero or false.
 */
#include "game/battle/units/UnitBar.h"

#include <algorithm>
#include <cmath>

namespace {
float Clamp(float v, float hi) {
    // std::clamp would let NaN through, and an upper bound below the lower one is undefined
    // behaviour, hence both guards.
    if (std::isnan(v)) v = 0.f;
    return std::clamp(v, 0.f, std::max(hi, 0.f));
}
}  // namespace

void UnitBar::set_max_value(float v) {
    if (!*this) return;
    UnitArrays::Bars& b = mArrays->EditBars(*mSlot);
    if (mRow == Row::Health) {
        b.hpMax = v;
        // Health 80 of 100 drops to 50 under a new maximum of 50, and stays 50 if the maximum
        // rises again.
        b.hp = Clamp(b.hp, v);
    } else {
        b.powerMax = v;
        b.power = Clamp(b.power, v);
    }
}

float UnitBar::max_value() const {
    if (!*this) return 0.f;
    const UnitArrays::Bars& b = mArrays->BarsAt(*mSlot);
    return mRow == Row::Health ? b.hpMax : b.powerMax;
}

void UnitBar::set_value(float v) {
    if (!*this) return;
    // Looked at through BarsAt first, because EditBars marks the slot as changed even if nothing
    // is then written.
    const UnitArrays::Bars& now = mArrays->BarsAt(*mSlot);
    const float c = Clamp(v, mRow == Row::Health ? now.hpMax : now.powerMax);
    if ((mRow == Row::Health ? now.hp : now.power) == c) return;  // drawn again only when it changes
    UnitArrays::Bars& b = mArrays->EditBars(*mSlot);
    (mRow == Row::Health ? b.hp : b.power) = c;
}

float UnitBar::value() const {
    if (!*this) return 0.f;
    const UnitArrays::Bars& b = mArrays->BarsAt(*mSlot);
    return mRow == Row::Health ? b.hp : b.power;
}

float UnitBar::normalized_value() const {
    const float m = max_value();
    // A row without a maximum, such as a unit with no skill charge, gives 0 instead of dividing by
    // zero.
    return m > 0.f ? value() / m : 0.f;
}

void UnitBar::set_active(bool on) {
    if (!*this) return;
    const UnitArrays::Bars& now = mArrays->BarsAt(*mSlot);
    if ((mRow == Row::Health ? now.shown : now.powerShown) == on) return;
    UnitArrays::Bars& b = mArrays->EditBars(*mSlot);
    (mRow == Row::Health ? b.shown : b.powerShown) = on;
}

bool UnitBar::active() const {
    if (!*this) return false;
    const UnitArrays::Bars& b = mArrays->BarsAt(*mSlot);
    return mRow == Row::Health ? b.shown : b.powerShown;
}

void UnitBar::place(float height, float width) {
    if (!*this) return;
    const UnitArrays::Bars& now = mArrays->BarsAt(*mSlot);
    if (now.height == height && now.width == width) return;
    UnitArrays::Bars& b = mArrays->EditBars(*mSlot);
    b.height = height;
    b.width = width;
}

void UnitBar::set_level(int level) {
    if (!*this || mArrays->BarsAt(*mSlot).level == level) return;
    mArrays->EditBars(*mSlot).level = level;
}

int UnitBar::level() const { return *this ? mArrays->BarsAt(*mSlot).level : 0; }
