/*
 * Builds a troop's stat table from its configuration and extends it by fixed growth rules.
 * SetupDictionary reads the file's levels, then TestGenData works upward from level 1, each level
 * computed from the one before it. The troop's id selects the rule, so SetupBaseInfo has to run
 * first. Battle stats are held in range both when read and when generated, and GetConfigBylevel
 * then serves the finished entries.
 */
#include "game/data/TroopConfig.h"

#include <array>

#include "engine/core/Log.h"

void TroopConfig::SetupBaseInfo(int id, ArmyType type, std::string name, std::string desc, std::string spritePath, std::string goPath,
                                int unlockCost) {
    mId = id;
    mType = type;
    mName = std::move(name);
    mDescription = std::move(desc);
    mSpritePath = std::move(spritePath);
    mGameObjPrefab = std::move(goPath);
    mUnlockCost = unlockCost;
}

bool TroopConfig::SetupDictionary(std::string_view jData) {
    // The id goes into the name given to the parser, another reason to set it beforehand.
    return SetupDictionary(ConfigNode::Parse(jData, "troop " + std::to_string(mId)));
}

bool TroopConfig::SetupDictionary(const ConfigNode& troopFile) {
    for (const ConfigNode& e : troopFile["levelConfig"].Items()) {
        // "cardRequired" is optional: a value that is not a number reads as 0 without complaint.
        const ConfigNode cards = e["cardRequired"];
        TroopAttribute a(e["updateCost"].Int(), cards.IsNumber() ? cards.Int() : 0, e["hp"].Int(), e["atk"].Int(), e["def"].Int(),
                         e["atk_spd"].Float(), e["atk_range"].Float(), e["move_spd"].Float());
        if (a.KeepStatsInRange())
            engine::log::warn("troop ", mId, " level ", e["level"].Int(), ": hp, atk and def are held to 0..", TroopAttribute::MAX_STAT);
        // Entries for levels 2 to 30 do not survive when a level 1 exists, since TestGenData
        // overwrites them. To change those levels, edit level 1 or the growth rules.
        mDictionaryAttribute[e["level"].Int()] = a;
    }
    return TestGenData();
}

namespace {

// The two growth tables, indexed by floor(level / 3).
constexpr std::array<float, 11> kSteep{1.15f, 1.25f, 1.25f, 1.3f, 1.3f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f};
// Level 30 uses index 10, the last entry of kSteep. Raising MAX_GENERATED_LEVEL above 32 would
// read past that table, and above 38 past this one too.
constexpr std::array<float, 13> kGentle{1.1f, 1.15f, 1.2f, 1.2f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f};

// factor x previous in 32-bit float arithmetic, then truncated toward zero. Costs that grow by 1.7
// or 2.7 a level leave the int range before level 30; they stop at its top instead of wrapping.
int Grow(float factor, int previous) {
    // The product is rounded to float before truncation, which can decide the result: 1.15f x 100
    // is slightly under 115 in double and would truncate to 114, but as a float it rounds to 115.
    // A previous value of 0 stays 0.
    const float v = factor * static_cast<float>(previous);
    return TruncToInt(static_cast<double>(v));
}

enum class Rule { Basic, Archer, Guard, Rider, Mage, Bombard, Beast, Other };

// The id alone decides the rule, not the ArmyType. An id without a case, such as 7, 50 or 51,
// grows by Other.
Rule RuleOf(int id) {
    switch (id) {
        case 0:
        case 100:
        case 200:
        case 300:
        case 301:
            return Rule::Basic;
        case 1:
        case 101:
        case 201:
            return Rule::Archer;
        case 2:
        case 102:
        case 202:
            return Rule::Guard;
        case 3:
        case 103:
        case 203:
        case 302:
            return Rule::Rider;
        case 4:
        case 104:
            return Rule::Mage;
        case 105:
            return Rule::Bombard;
        case 303:
            return Rule::Beast;
        default:
            return Rule::Other;
    }
}

}  // namespace

// Without a level 1 it returns before changing the table. Running it again gives the same levels,
// because level 1 is only read.
bool TroopConfig::TestGenData() {
    const auto first = mDictionaryAttribute.find(1);
    if (first == mDictionaryAttribute.end()) return false;
    // A copy that moves up with the loop, so truncation carries forward. With Basic growth an
    // attack of 100 becomes 110 at level 2 (x 1.1), 126 at level 3 (126.5 cut) and 144 at level 4
    // (144.9 cut).
    TroopAttribute prev = first->second;
    const Rule rule = RuleOf(mId);
    for (int level = 2; level <= MAX_GENERATED_LEVEL; ++level) {
        const std::size_t k = static_cast<std::size_t>(level / 3);
        const float steep = kSteep[k];
        const float gentle = kGentle[k];
        TroopAttribute n;
        n.mAtkRange = prev.mAtkRange;
        n.mAtkSpd = prev.mAtkSpd;
        n.mMoveSpd = prev.mMoveSpd;
        // The default cost growth. Bombard, Beast and Other replace it below, starting again from
        // prev, so the two factors do not multiply together.
        n.mUpgradeCost = Grow(1.7f, prev.mUpgradeCost);
        switch (rule) {
            case Rule::Basic:
                n.mAtk = Grow(gentle, prev.mAtk);
                n.mDef = Grow(gentle, prev.mDef);
                n.mHp = Grow(gentle, prev.mHp);
                n.mCardRequired = Grow(1.3f, prev.mCardRequired);
                break;
            case Rule::Archer:
                n.mAtk = Grow(steep, prev.mAtk);
                // The factor stays at 1.1 for every level, so a defence below 10 never grows: 9
                // gives 9.9, cut back to 9.
                n.mDef = Grow(1.1f, prev.mDef);
                n.mHp = Grow(gentle, prev.mHp);
                n.mAtkRange = prev.mAtkRange + 0.5f;
                // This compounds, unlike the fixed steps of the other rules: by level 30 the rate
                // is about 45 times that of level 1, while the range has gained 14.5.
                n.mAtkSpd = prev.mAtkSpd * 1.14f;
                n.mCardRequired = Grow(1.5f, prev.mCardRequired);
                break;
            case Rule::Guard:
                n.mAtk = Grow(gentle, prev.mAtk);
                n.mDef = Grow(steep, prev.mDef);
                n.mHp = Grow(steep, prev.mHp);
                n.mCardRequired = Grow(1.8f, prev.mCardRequired);
                break;
            case Rule::Rider:
                n.mAtk = Grow(steep, prev.mAtk);
                n.mDef = Grow(gentle, prev.mDef);
                n.mHp = Grow(steep, prev.mHp);
                n.mCardRequired = Grow(1.95f, prev.mCardRequired);
                break;
            case Rule::Mage:
                n.mAtk = Grow(gentle, prev.mAtk);
                n.mDef = Grow(gentle, prev.mDef);
                n.mHp = Grow(gentle, prev.mHp);
                n.mAtkRange = prev.mAtkRange + 0.6f;
                n.mAtkSpd = prev.mAtkSpd + 0.1f;
                n.mCardRequired = Grow(1.8f, prev.mCardRequired);
                break;
            case Rule::Bombard:
                n.mAtk = Grow(gentle, prev.mAtk);
                n.mDef = Grow(gentle, prev.mDef);
                n.mHp = Grow(gentle, prev.mHp);
                n.mAtkRange = prev.mAtkRange + 0.4f;
                n.mAtkSpd = prev.mAtkSpd + 0.08f;
                // The steepest cost growth here: from 100 it goes to 270, 729 and 1968.
                n.mUpgradeCost = Grow(2.7f, prev.mUpgradeCost);
                n.mCardRequired = 0;
                break;
            case Rule::Beast:
                n.mAtk = Grow(gentle, prev.mAtk);
                n.mDef = Grow(steep, prev.mDef);
                n.mHp = Grow(steep, prev.mHp);
                n.mAtkSpd = prev.mAtkSpd + 0.04f;
                // Beast is the one rule that changes movement speed, adding 2.9 in total by level
                // 30.
                n.mMoveSpd = prev.mMoveSpd + 0.1f;
                n.mUpgradeCost = Grow(1.8f, prev.mUpgradeCost);
                n.mCardRequired = 0;
                break;
            case Rule::Other:
                n.mAtk = Grow(gentle, prev.mAtk);
                n.mDef = Grow(gentle, prev.mDef);
                n.mHp = Grow(gentle, prev.mHp);
                n.mAtkRange = prev.mAtkRange + 0.1f;
                n.mAtkSpd = prev.mAtkSpd + 0.08f;
                n.mUpgradeCost = Grow(1.5f, prev.mUpgradeCost);
                n.mCardRequired = Grow(1.9f, prev.mCardRequired);
                break;
        }
        n.KeepStatsInRange();  // growth from a stat near the top stops there
        mDictionaryAttribute[level] = n;
        // Taken after the range check, so the next level grows from the held stats.
        prev = n;
    }
    return true;
}

const TroopAttribute* TroopConfig::GetConfigBylevel(int level) const {
    const auto it = mDictionaryAttribute.find(level);
    // The pointer refers to the entry inside the map. Adding levels does not invalidate it, but
    // setting the table up again can change the values behind it.
    return it == mDictionaryAttribute.end() ? nullptr : &it->second;
}
