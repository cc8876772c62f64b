#pragma once
// A troop type's stats at one level.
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

    int mUpgradeCost = 0;   // coins paid to reach this level
    int mCardRequired = 0;  // kept in the table; the troop menu prices cards by level instead
    int mHp = 0;
    int mAtk = 0;
    int mDef = 0;
    float mAtkSpd = 0.0f;    // attack-animation rate, 1 = the animation's own pace
    float mAtkRange = 0.0f;  // world units; also the agent's stopping distance
    float mMoveSpd = 0.0f;   // world units per second
};
