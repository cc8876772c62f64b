/*
 * Runs ContentCheck against game data that has been damaged on purpose and checks that the damage
 * comes back as a fault naming the file, the key and the reason. A test first fills the throw-away
 * content folder from the shipped one, then spoils it with Edit() (swap a piece of text) or
 * Resource() (write a whole file), then calls ContentCheck::Run() on the folder and searches the
 * returned list with Has(). The copy has to come before an Edit(), which reads the file it
 * changes. Further faults caused by the same damage do not fail a test, and Dump() prints the
 * whole list when an expectation does.
 */
#include "DataTestSupport.h"

#include "game/app/ContentCheck.h"

namespace {

namespace fs = std::filesystem;

class ContentCheckTest : public DataFixture {
protected:
    // A copy of the shipped game data to break.
    void CopyShipped() { fs::copy(Shipped() / "GameData", Content() / "GameData", fs::copy_options::recursive); }
    // Replaces only the first place where `from` occurs, so the text must be specific enough to
    // hit the intended entry; later edits of the same file work on the result of earlier ones.
    // When `from` is not found, the ASSERT records a failure and leaves this helper only: the file
    // stays as it was and the calling test runs on.
    void Edit(const std::string& resource, const std::string& from, const std::string& to) {
        const fs::path file = Content() / (resource + ".json");
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The temporary stream closes at the end of the statement, so the new text is on disk
        // before ContentCheck reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string Dump(const std::vector<ContentFault>& faults) {
        std::string s;
        for (const auto& f : faults) s += f.file + " | " + f.key + " | " + f.reason + "\n";
        return s;
    }
    // File and key must match in full, while the reason needs only to contain `reasonPart`. An
    // empty `reasonPart` is found in every reason, so it asks for any fault at that key; an empty
    // `key` matches only faults that carry no key.
    static bool Has(const std::vector<ContentFault>& faults, const std::string& file, const std::string& key,
                    const std::string& reasonPart) {
        for (const auto& f : faults) {
            if (f.file == file && f.key == key && f.reason.find(reasonPart) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(ContentCheckTest, ShippedContentHasNoFault) {
    // Shipped() follows PL_CONTENT_DIR when it is set, so the same test can be pointed at another
    // content folder.
    const auto faults = ContentCheck::Run(Shipped());
    EXPECT_TRUE(faults.empty()) << Dump(faults);
}

TEST_F(ContentCheckTest, BrokenCopyNamesFileKeyAndReason) {
    CopyShipped();
    const std::string stages = "GameData/BattleConfig/BattleConfig";
    Edit(stages, "\"char_id\": 101", "\"char_id\": 199");                        // stage 3's troop does not exist
    Edit(stages, "\"id\": 5,", "\"id\": 4,");                                    // duplicate stage id
    Edit(stages, "\"BossId\": 1", "\"BossId\": 6");                              // stage 20's boss
    Edit("GameData/ArmyConfig/Troops/troop_2", "\"level\": 1", "\"level\": 2");  // no level 1
    Edit("GameData/FormConfig/FormConfig", "\"ID\": 3", "\"ID\": 0");            // duplicate formation, 3 missing
    Edit("GameData/PlayerProfile/p", "\"troopId\": 1,", "\"troopId\": 999,");

    const auto faults = ContentCheck::Run(Content());
    const std::string b = stages + ".json";
    // Keys count list entries from 0: stage 3 is Battles[2] and stage 20 is Battles[19]. For a
    // duplicate id the later entry is the one named, here Battles[4], which took the id 4.
    EXPECT_TRUE(Has(faults, b, "Battles[2].spawners[0].char_id", "troop 199 does not exist")) << Dump(faults);
    EXPECT_TRUE(Has(faults, b, "Battles[4].id", "stage id 4 is used twice")) << Dump(faults);
    EXPECT_TRUE(Has(faults, b, "Battles[19].BossId", "boss 6 does not exist")) << Dump(faults);
    // The one edit of troop_2 has to show up twice: in its own file, which lacks level 1, and in
    // armyConfig.json, whose table is then left without troop 2.
    EXPECT_TRUE(Has(faults, "GameData/ArmyConfig/Troops/troop_2.json", "levelConfig", "no entry for level 1")) << Dump(faults);
    EXPECT_TRUE(Has(faults, "GameData/ArmyConfig/armyConfig.json", "Troops", "troop id 2 is missing")) << Dump(faults);
    EXPECT_TRUE(Has(faults, "GameData/FormConfig/FormConfig.json", "Forms[3].ID", "used twice")) << Dump(faults);
    EXPECT_TRUE(Has(faults, "GameData/FormConfig/FormConfig.json", "Forms", "formation id 3 is missing")) << Dump(faults);
    EXPECT_TRUE(Has(faults, "GameData/PlayerProfile/p.json", "ArmyProfile.armies[1].troopId", "troop 999")) << Dump(faults);
}

TEST_F(ContentCheckTest, StructureFaultsAndLayoutsFromTheContent) {
    CopyShipped();
    // The replacement closes the list at once and hands the original entries, with their closing
    // bracket, to a member named "old", so the file still parses and only the number of levels is
    // wrong.
    Edit("GameData/FormConfig/FormConfig", "\"leve\": [", "\"leve\": [], \"old\": [");  // a formation with no level
    Edit("GameData/ArmyConfig/Troops/troop_0", "\"hp\": 220", "\"hp\": \"lots\"");
    // The battle scene lays out only 1 to 3 enemy spawners and 4 portals.
    Resource("Scenes/SpawnerPosSetup", R"({"Enemy":{"Spw_1":[[0,1]],"Spw_2":[[0,1],[2,1]],"Spw_3":[[0,1],[2,1],[4,1]]},)"
                                       R"("Player":{"Spw_4":[[0,0],[1,0],[2,0],[3,0]]}})");
    const auto faults = ContentCheck::Run(Content());
    EXPECT_TRUE(Has(faults, "GameData/FormConfig/FormConfig.json", "Forms[0].leve", "at least two levels")) << Dump(faults);
    // The text in place of a number is expected as two faults: one for its type, keyed by position
    // (levelConfig[0]), and one for its range, keyed by level number (levelConfig[level 1]).
    EXPECT_TRUE(Has(faults, "GameData/ArmyConfig/Troops/troop_0.json", "levelConfig[0].hp", "expected a number")) << Dump(faults);
    EXPECT_TRUE(Has(faults, "GameData/ArmyConfig/Troops/troop_0.json", "levelConfig[level 1].hp", "above 0")) << Dump(faults);
    // This stage has 5 enemy spawners, and the layout written above stops at Spw_3.
    EXPECT_TRUE(Has(faults, "GameData/BattleConfig/BattleConfig.json", "Battles[149].spawners", "no battlefield layout for 5"))
        << Dump(faults);
}

// Damage in the folders the battle reads beside the tables (model settings, animators, scene
// layouts, fonts) and numbers no battle survives: each is a fault naming the file and the key,
// found by the readers the game itself uses.
TEST_F(ContentCheckTest, HostileContentOutsideTheTablesIsNamed) {
    // `file`, `key` and `reason` go to Has() as they are. `file` is where the fault must be
    // reported, which can differ from the file replaced: the tower that names a missing animator
    // is expected as a fault of Animators/Nowhere.json.
    struct Case {
        const char* name;
        std::string resource;  // the file replaced (a resource path; a font keeps its own name)
        std::string text;
        std::string file, key, reason;
    };
    // Shared starting text for the tower cases, each of which changes one value in it.
    const std::string tower =
        R"({"hp": 2400, "colliderRadius": 1.4, "fires": true, "reloadSpeed": 4.0, "range": 9.0,)"
        R"( "shellDame": 60, "shellHitRange": 2.5, "shellLayers": ["CellUnit"], "castleAnimator": "Animators/Tower"})";
    // Takes the text by value, so `tower` itself stays unchanged for the next case. The first
    // match is replaced, and "1.4" occurs only as the collider radius; a `from` that is absent
    // makes replace() throw std::out_of_range.
    auto edit = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    // The font cut short is built with an explicit length because it starts with a zero byte, at
    // which a plain string literal would end and leave an empty file.
    const Case cases[] = {
        {"negative collider radius", "Units/Towers/EnemySpawner", edit(tower, "1.4", "-1.4"), "Units/Towers/EnemySpawner.json",
         "colliderRadius", "0 or more"},
        {"unknown layer", "Units/Towers/EnemySpawner", edit(tower, "\"CellUnit\"", "\"Ghosts\""), "Units/Towers/EnemySpawner.json",
         "shellLayers", "unknown layer \"Ghosts\""},
        {"a model settings file that is not JSON", "Units/Towers/EnemySpawner", "{\"hp\": ", "Units/Towers/EnemySpawner.json", "",
         "JSON syntax error"},
        {"an animator that is missing", "Units/Towers/EnemySpawner", edit(tower, "Animators/Tower", "Animators/Nowhere"),
         "Animators/Nowhere.json", "", "does not exist"},
        {"an animator of the wrong shape", "Animators/Tower", "[1, 2]", "Animators/Tower.json", "(root)", "a JSON object"},
        {"spawner places short of their count", "Scenes/SpawnerPosSetup", R"({"Enemy":{"Spw_2":[[0,1]]},"Player":{"Spw_4":[]}})",
         "Scenes/SpawnerPosSetup.json", "Enemy.Spw_2", "needs exactly 2 places"},
        {"spawner places of the wrong type", "Scenes/SpawnerPosSetup", R"({"Enemy":{"Spw_1":[["a","b"]]},"Player":{"Spw_4":[]}})",
         "Scenes/SpawnerPosSetup.json", "Enemy.Spw_1[0][0]", "expected a number"},
        {"no spawner places at all", "Scenes/SpawnerPosSetup", R"({"Enemy":7,"Player":{}})", "Scenes/SpawnerPosSetup.json", "Enemy",
         "expected an object"},
        {"a font cut short", "Fonts/DejaVuSans.ttf", std::string("\0\1\0\0\0\x10", 6), "Fonts/DejaVuSans.ttf", "", "cut short"},
        {"a font that is text", "Fonts/DejaVuSans-Bold.ttf", "not a font at all", "Fonts/DejaVuSans-Bold.ttf", "", "not a TrueType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh context and a rebuilt folder for each case, so neither tables already loaded nor
        // the previous case's damaged file can carry over.
        Restart();
        fs::remove_all(Content());
        fs::create_directories(Content());
        // What the battle reads; the art folders are left out (checked once they exist).
        for (const char* folder : {"GameData", "Units", "Animators", "Scenes", "Fonts"})
            fs::copy(Shipped() / folder, Content() / folder, fs::copy_options::recursive);
        // True when the path starts with "Fonts/"; such a name already has its extension, the
        // others get ".json".
        const bool font = c.resource.rfind("Fonts/", 0) == 0;
        std::ofstream(Content() / (font ? c.resource : c.resource + ".json"), std::ios::binary | std::ios::trunc) << c.text;
        const auto faults = ContentCheck::Run(Content());
        EXPECT_TRUE(Has(faults, c.file, c.key, c.reason)) << Dump(faults);
    }

    // Numbers inside the tables that no battle survives.
    struct Number {
        const char* resource;
        const char* from;
        const char* to;
        // Unlike in Has(), an empty key here accepts a fault at any key.
        std::string key, reason;
    };
    // 1e-9 is a valid positive number but far below 0.1, and 2147483647 still fits a 32-bit int,
    // so it takes a range check rather than a type check to report them.
    const Number numbers[] = {
        {"GameData/BattleConfig/BattleConfig", "\"spawn_time\": 7.3", "\"spawn_time\": 1e-9", "", "at least 0.1 s"},
        {"GameData/ArmyConfig/Troops/troop_0", "\"def\": 4", "\"def\": 2147483647", "levelConfig[0].def", "at most 100000000"},
    };
    for (const Number& n : numbers) {
        SCOPED_TRACE(n.to);
        Restart();
        // CopyShipped() does not overwrite, so fs::copy would throw on files left from the
        // previous round. The content folder must then be made again, since the copy creates
        // GameData but not its parent.
        fs::remove_all(Content());
        fs::create_directories(Content());
        CopyShipped();
        Edit(n.resource, n.from, n.to);
        const auto faults = ContentCheck::Run(Content());
        bool found = false;
        for (const auto& f : faults)
            found = found || (f.file == std::string(n.resource) + ".json" && f.reason.find(n.reason) != std::string::npos &&
                              (n.key.empty() || f.key == n.key));
        EXPECT_TRUE(found) << Dump(faults);
    }
}

TEST_F(ContentCheckTest, ArtIsCheckedOnceItsFolderExists) {
    CopyShipped();
    // Only GameData has been copied, and the absence of the other folders must not count as a
    // fault.
    EXPECT_TRUE(ContentCheck::Run(Content()).empty());
    fs::create_directories(Content() / "Sprites" / "Troops");
    // The content is no image: the file only has to exist. Troop 0's sprite is now found while
    // troop 1's is not, which separates the two expectations below.
    std::ofstream(Content() / "Sprites" / "Troops" / "0.png") << "x";
    const auto faults = ContentCheck::Run(Content());
    EXPECT_TRUE(Has(faults, "GameData/ArmyConfig/Troops/troop_1.json", "spritePath", "\"Sprites/Troops/1\" does not exist"))
        << Dump(faults);
    // The empty reason makes this stricter: no fault of any kind may be reported at that key.
    EXPECT_FALSE(Has(faults, "GameData/ArmyConfig/Troops/troop_0.json", "spritePath", "")) << Dump(faults);
    EXPECT_FALSE(Has(faults, "GameData/ArmyConfig/Troops/troop_1.json", "GOPath", "")) << Dump(faults);  // no Models/ yet
}

}  // namespace

namespace {

TEST_F(ContentCheckTest, BrokenMissionsAndServiceSettingsAreNamed) {
    CopyShipped();
    // Matching both members together ties the edit to one entry, which is then expected to give
    // two faults, one at mId and one at mType.
    Edit("GameData/dm", "\"mId\": 1, \"mType\": 0", "\"mId\": 0, \"mType\": 1");  // id 0 and type 1 twice
    Edit("GameData/dm", "\"mType\": 4", "\"mType\": 2");                          // boss kills: never counted
    Edit("GameData/dm", "\"mRequirement\": 500", "\"mRequirement\": 0");
    Edit("GameData/dm", "\"mInvenItemID\": 8", "\"mInvenItemID\": 12");
    // Renames the setting, so the fault is expected under the name that is now absent.
    Edit("GameData/Settings/services", "\"achievement_the_boss_killer\"", "\"achievement\"");

    const auto faults = ContentCheck::Run(Content());
    const std::string dm = "GameData/dm.json";
    EXPECT_TRUE(Has(faults, dm, "mListMission[1].mId", "mission id 0 is used twice")) << Dump(faults);
    EXPECT_TRUE(Has(faults, dm, "mListMission[1].mType", "never would")) << Dump(faults);
    EXPECT_TRUE(Has(faults, dm, "mListMission[2].mType", "boss kills")) << Dump(faults);
    EXPECT_TRUE(Has(faults, dm, "mListMission[3].mRequirement", "above 0")) << Dump(faults);
    EXPECT_TRUE(Has(faults, dm, "mListMission[4].mInvenItemID", "item 12 does not exist")) << Dump(faults);
    EXPECT_TRUE(Has(faults, "GameData/Settings/services.json", "achievement_the_boss_killer", "missing")) << Dump(faults);
}

TEST_F(ContentCheckTest, BrokenShopPacksAreNamed) {
    CopyShipped();
    // Replaces the whole file, with separate damage in each pack: bad items, a repeated id, an id
    // whose items are never given, and an empty id with a text item id.
    Resource("GameData/ShopConfig", R"({"Packs": [
      {"storePackId": "cash_pack_1", "items": [{"id": 9, "value": 5}, {"id": 1, "value": 0}]},
      {"storePackId": "cash_pack_1", "items": []},
      {"storePackId": "golum_pack", "items": [{"id": 1, "value": 5}]},
      {"storePackId": "", "items": [{"id": "x", "value": 1}]}
    ]})");
    const auto faults = ContentCheck::Run(Content());
    const std::string f = "GameData/ShopConfig.json";
    EXPECT_TRUE(Has(faults, f, "Packs[0].items[0].id", "item 9 does not exist")) << Dump(faults);
    EXPECT_TRUE(Has(faults, f, "Packs[0].items[1].value", "above 0")) << Dump(faults);
    EXPECT_TRUE(Has(faults, f, "Packs[1].storePackId", "used twice")) << Dump(faults);
    EXPECT_TRUE(Has(faults, f, "Packs[2].items", "never given")) << Dump(faults);
    EXPECT_TRUE(Has(faults, f, "Packs[3].storePackId", "no pack id")) << Dump(faults);
    EXPECT_TRUE(Has(faults, f, "Packs[3].items[0].id", "")) << Dump(faults);  // not a number
    // A pack that is absent has no entry to point at, so the fault is keyed to the list itself.
    EXPECT_TRUE(Has(faults, f, "Packs", "\"book_pack_1\", which has no pack")) << Dump(faults);
}

TEST_F(ContentCheckTest, BrokenInfinityTablesAreNamed) {
    CopyShipped();
    Edit("GameData/InfinityConfig/InfinityConfig", "\"drain_seconds\": 4", "\"drain_seconds\": 0");
    // The full list is given as `from` so that the edit lands in this one and not at an earlier
    // 303.
    Edit("GameData/InfinityConfig/InfinityConfig", "[104, 203, 302, 303]", "[104, 203, 302, 999]");
    const auto faults = ContentCheck::Run(Content());
    const std::string f = "GameData/InfinityConfig/InfinityConfig.json";
    EXPECT_TRUE(Has(faults, f, "troop 999", "not in the troop table")) << Dump(faults);
    bool drain = false;
    // Looks for the name anywhere in the key, whatever the path in front of it, which Has() cannot
    // do because it compares whole keys.
    for (const auto& x : faults) drain = drain || (x.file == f && x.key.find("drain_seconds") != std::string::npos);
    EXPECT_TRUE(drain) << Dump(faults);
}

}  // namespace
