#pragma once
// A troop type's stats at one level.
#include <initializer_list>
class TroopAttribute {
public:
    TroopAttribute() = default;
    TroopAttribute(int upgradeCost, int cardRequired, int hp, int atk, int def, float atkSpd, float atkRange, float moveSpd)
        : mUpgradeCost(upgradeCost),
          mCardRequired(cardRequired),
          mHp(hp),
          mAtk(atk),
          mDef(def),
          mAtkSpd(atkSpd),
          mAtkRange(atkRange),
          mMoveSpd(moveSpd) {}

    bool operator==(const TroopAttribute&) const = default;

    // The most hit points, attack or defence a troop can have: the shipped tables stay below 3
    // million at their last level, and boosters and formations multiply on top of this in int
    // arithmetic, which a stat near the int's top would overflow.
    static constexpr int MAX_STAT = 100'000'000;
    // Hit points, attack and defence held to [0, MAX_STAT]; true when one had to be.
    bool KeepStatsInRange() {
        bool changed = false;
        for (int* v : {&mHp, &mAtk, &mDef}) {
            const int kept = *v < 0 ? 0 : (*v > MAX_STAT ? MAX_STAT : *v);
            changed = changed || kept != *v;
            *v = kept;
        }
        return changed;
    }

    int mUpgradeCost = 0;   // coins paid to reach this level
    int mCardRequired = 0;  // kept in the table; the troop menu prices cards by level instead
    int mHp = 0;
    int mAtk = 0;
    int mDef = 0;
    float mAtkSpd = 0.0f;    // attack-animation rate, 1 = the animation's own pace
    float mAtkRange = 0.0f;  // world units; also the agent's stopping distance
    float mMoveSpd = 0.0f;   // world units per second
};
