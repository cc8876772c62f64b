#pragma once
// One formation level's bonuses.
class FormAttribute {
public:
    FormAttribute() = default;
    FormAttribute(int cost, int atkBonus, int defBonus, int atkSpdBonus, float atkRangeBonus)
        : mCost(cost), mAtkBonus(atkBonus), mDefBonus(defBonus), mAtkSpdBonus(atkSpdBonus), mAtkRangeBonus(atkRangeBonus) {}

    int mCost = 0;                // cash to reach this level; level 1's is the unlock price
    int mAtkBonus = 0;            // percent of the base attack
    int mDefBonus = 0;            // percent of the base defence
    int mAtkSpdBonus = 0;         // percent of the base attack speed
    float mAtkRangeBonus = 0.0f;  // world units added to the range
};
