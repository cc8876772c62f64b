#include "engine/io/Json.h"

#include <gtest/gtest.h>

namespace {

using engine::ContentError;
using engine::json::Document;
using engine::json::OnWrongType;

const char* kConfig = R"({
  "ArmyProfile": {
    "selectedFormID": 2,
    "armies": [ {"troopId": 1, "troopLevel": 3}, {"troopId": 2} ],
    "portals": [ {"id": 0, "speed": 2.3, "levelUnlock": 5.0} ]
  },
  "name": "stage",
  "boss": true
})";

TEST(Json, MissingKeysReadAsZeroEmptyAndFalse) {
    const Document doc = Document::parse(kConfig, "GameData/PlayerProfile/p.json");
    const auto army = doc.root()["ArmyProfile"];
    EXPECT_EQ(army.get_int("selectedFormID"), 2);

    const auto armies = army.get_array("armies");
    ASSERT_EQ(armies.size(), 2u);
    EXPECT_EQ(armies[0].get_int("troopLevel"), 3);
    EXPECT_EQ(armies[1].get_int("troopLevel"), 0);     // missing number
    EXPECT_EQ(armies[1].get_int("troopLevel", 1), 1);  // or the caller's default
    EXPECT_EQ(armies[1].get_float("speed"), 0.0f);
    EXPECT_EQ(armies[1].get_string("title"), "");
    EXPECT_FALSE(armies[1].get_bool("boss"));
    EXPECT_TRUE(army.get_array("forms").empty());  // missing array

    // A missing object reads as empty all the way down.
    const auto nowhere = doc.root()["Inventory"]["items"];
    EXPECT_FALSE(nowhere.present());
    EXPECT_TRUE(nowhere.items().empty());
    EXPECT_EQ(nowhere.at(3).get_int("quantity"), 0);
    EXPECT_EQ(nowhere.path(), "Inventory.items");

    const auto portal = army["portals"].at(0);
    EXPECT_EQ(portal.get_float("speed"), 2.3f);
    EXPECT_EQ(portal.get_int("levelUnlock"), 5);  // 5.0 is a whole number
    EXPECT_TRUE(doc.root().get_bool("boss"));
    EXPECT_EQ(doc.root().get_string("name"), "stage");
    EXPECT_TRUE(doc.faults().empty());
}

TEST(Json, WrongTypeNamesTheFileAndTheKeyPath) {
    const Document doc = Document::parse(R"({"armies":[{"troopId":1},{"troopId":"two"}]})", "GameData/x.json");
    try {
        for (const auto& a : doc.root().get_array("armies")) a.get_int("troopId");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "GameData/x.json");
        EXPECT_EQ(e.key(), "armies[1].troopId");
        EXPECT_NE(std::string(e.what()).find("GameData/x.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("armies[1].troopId"), std::string::npos);
        EXPECT_NE(e.reason().find("string"), std::string::npos) << e.reason();
    }
}

TEST(Json, CollectModeListsEveryFaultAndReadsDefaults) {
    const Document doc =
        Document::parse(R"({"a":"1","b":2.5,"c":3000000000,"d":1,"e":[1],"f":5,"g":1e39})", "cfg.json", OnWrongType::Collect);
    const auto r = doc.root();
    EXPECT_EQ(r.get_int("a", 7), 7);
    EXPECT_EQ(r.get_int("b"), 0);
    EXPECT_EQ(r.get_int("c"), 0);
    EXPECT_EQ(r.get_string("d"), "");
    EXPECT_EQ(r.get_bool("e"), false);
    EXPECT_EQ(r["f"]["inner"].as_int(), 0);  // a number is not an object
    EXPECT_TRUE(r.get_array("f").empty());
    EXPECT_EQ(r.get_float("g"), 0.0f);
    r["d"].fault("must be negative");

    std::vector<std::string> keys;
    for (const auto& f : doc.faults()) {
        keys.push_back(f.key());
        EXPECT_EQ(f.file(), "cfg.json");
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "f", "g", "d"}));
}

TEST(Json, SyntaxErrorNamesTheFileAndThePosition) {
    struct Row {
        const char* text;
        const char* position;
    };
    const Row rows[] = {
        {"{\n  \"a\": 1,\n  \"b\": }", "line 3, column 8"},
        {"{\"a\": [1, 2", "line 1, column 12"},
        {"", "line 1, column 1"},
    };
    for (const auto& row : rows) {
        try {
            Document::parse(row.text, "GameData/dm.json");
            FAIL() << "no error for " << row.text;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "GameData/dm.json");
            EXPECT_EQ(e.key(), "");
            EXPECT_NE(e.reason().find(row.position), std::string::npos) << e.reason();
            EXPECT_NE(std::string(e.what()).find("GameData/dm.json"), std::string::npos);
        }
    }
}

// Numbers no double can hold are valid JSON but cannot be read: the file is damaged, named, and
// refused like a syntax error rather than ending the process.
TEST(Json, NumberPastADoubleIsAContentError) {
    for (const char* text : {"{\"frames\": 1e999}", "[-1e999]", "66E5505"}) {
        try {
            Document::parse(text, "replays/odd.json");
            FAIL() << "no error for " << text;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "replays/odd.json") << text;
            EXPECT_NE(e.reason().find("too large"), std::string::npos) << e.reason();
        }
    }
}

TEST(Json, TextOfASubObjectCanBeParsedAgain) {
    const Document doc = Document::parse(kConfig, "p.json");
    const std::string army = doc.root()["ArmyProfile"].text();
    const Document again = Document::parse(army, "p.json#ArmyProfile");
    EXPECT_EQ(again.root().get_int("selectedFormID"), 2);
    EXPECT_EQ(doc.root()["missing"].text(), "");
}

}  // namespace
