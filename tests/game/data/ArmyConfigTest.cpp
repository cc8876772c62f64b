/*
 * Feeds hand-written troop and formation tables to ArmyConfig and checks what comes out. TroopFile
 * and Level build the JSON text, Troops writes the files with an index naming them and then loads
 * that index, and tests read the result back through the lookups. Level 1 from the file is the
 * seed from which levels 2 to 30 are grown, each from the one before. The tables live in one
 * shared instance that keeps the first copy of a troop, so loading new values for the same id
 * needs a Restart first.
 */
#include "DataTestSupport.h"

#include <climits>

namespace {

// levels goes inside the array as it is, so several entries need commas between them. extra is
// spliced in after a finished field, so it has to begin with a comma.
std::string TroopFile(int id, const std::string& levels, const std::string& extra = "") {
    return "{\"id\":" + std::to_string(id) + ",\"Type\":1,\"name\":\"T" + std::to_string(id) +
           "\",\"description\":\"d\",\"spritePath\":\"s\",\"GOPath\":\"g\"" + extra + ",\"levelConfig\":[" + levels + "]}";
}

// cards is a piece of JSON with its own trailing comma, which lets a test put a wrong type there
// or leave the field out with an empty string.
std::string Level(int level, int cost, int hp, int atk = 10, int def = 5, float spd = 1.0f, float range = 1.5f, float move = 2.0f,
                  const std::string& cards = "\"cardRequired\":10,") {
    return "{\"level\":" + std::to_string(level) + ",\"updateCost\":" + std::to_string(cost) + "," + cards +
           "\"hp\":" + std::to_string(hp) + ",\"atk\":" + std::to_string(atk) + ",\"def\":" + std::to_string(def) +
           ",\"atk_spd\":" + std::to_string(spd) + ",\"atk_range\":" + std::to_string(range) + ",\"move_spd\":" + std::to_string(move) +
           "}";
}

class ArmyConfigTest : public DataFixture {
protected:
    // An index naming one file per troop.
    void Troops(const std::vector<std::pair<int, std::string>>& files) {
        std::string index = "{\"Troops\":[";
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string path = "GameData/ArmyConfig/Troops/t" + std::to_string(i);
            Resource(path, files[i].second);
            if (i) index += ",";
            index += "{\"filePath\":\"";
            index += path;
            index += "\"}";
        }
        Resource("GameData/ArmyConfig/armyConfig", index + "]}");
        // Loading comes last because the index and the files it names have to be in place by then.
        ArmyConfig::Instance().InitTroopData("GameData/ArmyConfig/armyConfig");
    }
    const TroopConfig& Troop(int id) {
        const TroopConfig* t = ArmyConfig::Instance().GetTroopConfigById(id);
        EXPECT_NE(t, nullptr);
        return *t;
    }
};

TEST_F(ArmyConfigTest, GeneratedLevelsFollowTheGrowthRulesInFloatArithmetic) {
    Troops({{0, TroopFile(0, Level(1, 100, 1000))}, {9, TroopFile(9, Level(1, 100, 1000))}});
    // Ids 0/100/200/300/301: gentle factors 1.1 for level 2, then 1.15 (k = 1) for 3..5.
    const TroopConfig& basic = Troop(0);
    const int hp[] = {1000, 1100, 1265, 1454, 1672};
    for (int level = 1; level <= 5; ++level) EXPECT_EQ(basic.GetConfigBylevel(level)->mHp, hp[level - 1]) << level;
    EXPECT_EQ(basic.GetConfigBylevel(2)->mUpgradeCost, 170);  // 1.7f x 100 truncated
    // An id in no group: costs x 1.5, range +0.1, attack speed +0.08 per level.
    const TroopConfig& other = Troop(9);
    // The last entry shows that the fraction is dropped at each level: 337.5 is kept as 337, and
    // 337 x 1.5 = 505.5 gives 505. Carrying the half along would end at 506.
    const int cost[] = {100, 150, 225, 337, 505};
    for (int level = 1; level <= 5; ++level) EXPECT_EQ(other.GetConfigBylevel(level)->mUpgradeCost, cost[level - 1]) << level;
    // The step is added 29 times because the comparison below is exact: a single product such as
    // 29 x 0.1f can round differently in its last bits.
    float range = 1.5f, spd = 1.0f;
    for (int level = 2; level <= 30; ++level) {
        range = range + 0.1f;
        spd = spd + 0.08f;
    }
    EXPECT_EQ(other.GetConfigBylevel(30)->mAtkRange, range);
    EXPECT_EQ(other.GetConfigBylevel(30)->mAtkSpd, spd);
    EXPECT_EQ(other.GetConfigBylevel(31), nullptr);
    EXPECT_EQ(other.GetConfigBylevel(0), nullptr);
}

TEST_F(ArmyConfigTest, EachGroupGrowsItsOwnFields) {
    // One troop per rule; level 2 shows which fields move and by which factor.
    struct Case {
        int id;
        int atk, def, hp;
        float range, spd, move;
        int cost, cards;
    };
    // Level 1 has cost, hp and attack 100, defence 50 and 10 cards. Defence x1.15 is 57.5, kept as
    // 57, and 10 cards x1.95 are 19. Attack reaches 115 because 1.15f x 100 rounds up to it in
    // float; a double product stays just below and would truncate to 114.
    const Case cases[] = {
        {1, 115, 55, 110, 2.0f, 1.14f, 2.0f, 170, 15},   // steep atk, def x1.1, range +0.5, spd x1.14
        {2, 110, 57, 115, 1.5f, 1.0f, 2.0f, 170, 18},    // steep def and hp
        {302, 115, 55, 115, 1.5f, 1.0f, 2.0f, 170, 19},  // steep atk and hp, cards x1.95
        {104, 110, 55, 110, 2.1f, 1.1f, 2.0f, 170, 18},  // range +0.6, spd +0.1
        {105, 110, 55, 110, 1.9f, 1.08f, 2.0f, 270, 0},  // cost x2.7, cards left at 0
        {303, 110, 57, 115, 1.5f, 1.04f, 2.1f, 180, 0},  // move +0.1, cost x1.8
    };
    std::vector<std::pair<int, std::string>> files;
    for (const Case& c : cases) files.push_back({c.id, TroopFile(c.id, Level(1, 100, 100, 100, 50))});
    Troops(files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const TroopAttribute& l2 = *Troop(c.id).GetConfigBylevel(2);
        EXPECT_EQ(l2.mAtk, c.atk);
        EXPECT_EQ(l2.mDef, c.def);
        EXPECT_EQ(l2.mHp, c.hp);
        EXPECT_FLOAT_EQ(l2.mAtkRange, c.range);
        EXPECT_FLOAT_EQ(l2.mAtkSpd, c.spd);
        EXPECT_FLOAT_EQ(l2.mMoveSpd, c.move);
        EXPECT_EQ(l2.mUpgradeCost, c.cost);
        EXPECT_EQ(l2.mCardRequired, c.cards);
    }
}

TEST_F(ArmyConfigTest, FileLevelsTwoToThirtyAreReplacedAndOthersKept) {
    // Level 3 stands twice and both copies give way to the grown one. What remains is level 1, the
    // 29 grown levels and level 35, hence 31.
    Troops({{0, TroopFile(0, Level(1, 100, 1000) + "," + Level(3, 1, 1) + "," + Level(35, 7, 7) + "," + Level(3, 2, 2))}});
    const TroopConfig& t = Troop(0);
    EXPECT_EQ(t.GetConfigBylevel(3)->mHp, 1265);  // generated, not the file's
    EXPECT_EQ(t.GetConfigBylevel(35)->mHp, 7);    // above 30 stays as read
    EXPECT_EQ(t.GetLevels().size(), 31u);
}

TEST_F(ArmyConfigTest, CostsThatOutgrowTheIntRangeStopAtItsTop) {
    // A steady x2.7 from 250 would reach about 1.99 billion at level 17 and pass the int's top at
    // level 18. Levels held at INT_MAX are equal, so the comparison below has to allow equal
    // neighbours.
    Troops({{105, TroopFile(105, Level(1, 250, 100))}});
    int previous = 0;
    for (int level = 1; level <= 30; ++level) {
        const int cost = Troop(105).GetConfigBylevel(level)->mUpgradeCost;
        EXPECT_GE(cost, previous) << level;  // never wraps to a negative price
        previous = cost;
    }
    EXPECT_EQ(previous, INT_MAX);
}

// Boosters and formations multiply a troop's hit points, attack and defence in int arithmetic: a
// table value near the int's top (or below zero) is held to 0..MAX_STAT at load, and the levels
// grown from it stop there too.
TEST_F(ArmyConfigTest, StatsOutsideTheirRangeAreHeldAtLoad) {
    struct Case {
        int hp, atk, def;
        int keptHp, keptAtk, keptDef;
    };
    constexpr int top = TroopAttribute::MAX_STAT;
    // top + 1 needs MAX_STAT to be below INT_MAX. Troop 2 grows hp and defence by x1.15 at level
    // 2, so a value already at the top would leave the range at once if growth were not held too.
    const Case cases[] = {
        {INT_MAX, INT_MAX, INT_MAX, top, top, top},
        {-1, INT_MIN, -7, 0, 0, 0},
        {top, top + 1, 5, top, top, 5},
        {220, 22, 4, 220, 22, 4},  // shipped-sized values untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hp) + "/" + std::to_string(c.atk) + "/" + std::to_string(c.def));
        Restart();  // the tables keep the first copy of a troop
        Troops({{2, TroopFile(2, Level(1, 100, c.hp, c.atk, c.def))}});
        const TroopAttribute& first = *Troop(2).GetConfigBylevel(1);
        EXPECT_EQ(first.mHp, c.keptHp);
        EXPECT_EQ(first.mAtk, c.keptAtk);
        EXPECT_EQ(first.mDef, c.keptDef);
        for (int level = 2; level <= TroopConfig::MAX_GENERATED_LEVEL; ++level) {
            const TroopAttribute& a = *Troop(2).GetConfigBylevel(level);
            for (int v : {a.mHp, a.mAtk, a.mDef}) {
                EXPECT_GE(v, 0) << level;
                EXPECT_LE(v, top) << level;
            }
        }
    }
}

TEST_F(ArmyConfigTest, LenientFieldsAndBadTroops) {
    Troops({
        {1, TroopFile(1, Level(1, 100, 100, 10, 5, 1, 1, 1, "\"cardRequired\":\"many\","), ",\"UnlockCost\":\"500\"")},
        {2, TroopFile(2, Level(2, 100, 100))},                                    // no level 1: left out
        {3, TroopFile(3, "{\"level\":1,\"hp\":99.9}", ",\"UnlockCost\":250.7")},  // fractions truncate
    });
    // A number written as text is not read here: "500" and "many" both give 0. Spawner fields in
    // the battle table, by contrast, accept such text.
    EXPECT_EQ(Troop(1).GetUnlockCost(), 0);
    EXPECT_EQ(Troop(1).GetConfigBylevel(1)->mCardRequired, 0);
    EXPECT_EQ(ArmyConfig::Instance().GetTroopConfigById(2), nullptr);
    EXPECT_EQ(Troop(3).GetUnlockCost(), 250);
    EXPECT_EQ(Troop(3).GetConfigBylevel(1)->mHp, 99);
    // The name lookup is case-sensitive and hands out the same entry as the id lookup.
    EXPECT_EQ(ArmyConfig::Instance().GetTroopConfigByName("T3"), &Troop(3));
    EXPECT_EQ(ArmyConfig::Instance().GetTroopConfigByName("t3"), nullptr);
}

TEST_F(ArmyConfigTest, FormationsAndReloadingKeepTheFirstCopies) {
    Troops({{0, TroopFile(0, Level(1, 100, 1000))}});
    // Formation levels carry no number: the place in the "leve" array, counted from 1, is the
    // level, so 0 and 3 find nothing here.
    Resource("GameData/FormConfig/FormConfig",
             R"({"Forms":[{"ID":2,"name":"Wall","Desc":"x","leve":[{"cost":10,"atk":1,"def":2,"atk_spd":3,"atk_range":0.5},
                                                             {"cost":20,"atk":4,"def":5,"atk_spd":6,"atk_range":1.5}]}]})");
    ArmyConfig& cfg = ArmyConfig::Instance();
    cfg.InitFormData("GameData/FormConfig/FormConfig");
    const FormConfig* form = cfg.GetFormConfigById(2);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetName(), "Wall");
    EXPECT_EQ(form->GetAttributeByLevel(2)->mDefBonus, 5);
    EXPECT_FLOAT_EQ(form->GetAttributeByLevel(2)->mAtkRangeBonus, 1.5f);
    EXPECT_EQ(form->GetAttributeByLevel(3), nullptr);
    EXPECT_EQ(form->GetAttributeByLevel(0), nullptr);

    const TroopConfig* troop = cfg.GetTroopConfigById(0);
    cfg.InitTroopData("GameData/ArmyConfig/armyConfig");
    cfg.InitFormData("GameData/FormConfig/FormConfig");
    // Reading the one troop file twice leaves two entries in the list, while the lookup by id goes
    // on giving the first. A pointer taken before the second load has to stay good, so the storage
    // must not move its entries as it grows.
    EXPECT_EQ(cfg.GetTroops().size(), 2u);
    EXPECT_EQ(cfg.GetTroopConfigById(0), troop);  // same entry, still valid
    EXPECT_EQ(cfg.GetFormConfigById(2), form);
}

}  // namespace
