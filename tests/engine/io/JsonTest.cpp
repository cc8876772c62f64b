#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// Hostile documents: each is refused with a reason naming where, and none is built into a tree
// (a 200,000-deep one would run the stack out in whatever walks it).
TEST(Json, HostileDocumentsAreRefusedWithWhereAndWhy) {
    auto nested = [](std::size_t depth, const std::string& open, const std::string& inner, const std::string& close) {
        std::string s;
        for (std::size_t i = 0; i < depth; ++i) s += open;
        s += inner;
        for (std::size_t i = 0; i < depth; ++i) s += close;
        return s;
    };
    struct Row {
        const char* name;
        std::string text;
        std::string reason;  // a piece of the reason; "" for a document that must be read
    };
    const Row rows[] = {
        {"arrays 200,000 deep", nested(200000, "[", "", "]"), "nested deeper than 256 levels at line 1, column 257"},
        {"objects 200,000 deep", nested(200000, "{\"a\":", "1", "}"), "nested deeper than 256 levels"},
        {"unclosed and deep", std::string(300000, '['), "nested deeper than 256 levels"},
        // Brackets inside a string, after an escaped quote, do not count: inside the outer object,
        // the 256th real one (from column 21) is the 257th level.
        {"deep after a string with brackets", "{\"s\":\"[[[[\\\"[[\",\"t\":" + nested(300, "[", "", "]") + "}",
         "nested deeper than 256 levels at line 1, column 276"},
        {"just at the limit", nested(256, "[", "", "]"), ""},
        {"a number past a double", "{\n  \"x\": 1e999}", "the number 1e999 at line 2, column 8 is too large"},
        {"a negative one", "[-2e400]", "the number -2e400 at line 1, column 2 is too large"},
        {"a tiny number reads as zero", "[1e-999]", ""},
        {"a huge whole number reads as a double", "[123456789012345678901234567890]", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string problem;
        const auto tree = engine::json::try_parse(row.text, &problem);
        if (row.reason.empty()) {
            EXPECT_TRUE(tree.has_value()) << problem;
            continue;
        }
        EXPECT_FALSE(tree.has_value());
        EXPECT_NE(problem.find(row.reason), std::string::npos) << problem;
        try {
            Document::parse(row.text, "saves/p.abx");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "saves/p.abx");
            EXPECT_EQ(e.reason(), problem);
        }
    }
    EXPECT_EQ(engine::json::try_parse("[1e999]").has_value(), false);  // no problem asked for: still refused
}

// Every file the game reads becomes a tree through json::parse (or try_parse), the one reader with
// the depth limit and the errors above: a reader that called nlohmann's parser itself would bring
// back the stack overflow and the uncaught out_of_range.
TEST(Json, EveryReaderGoesThroughTheOneParser) {
    const std::filesystem::path root = PL_SOURCE_DIR;
    const char* forbidden[] = {"nlohmann::json::parse(", "ordered_json::parse(", "json::parse(", "sax_parse(", "::accept(", "from_cbor(",
                               "from_msgpack(",          "from_bson(",           "from_ubjson("};
    std::vector<std::string> found;
    for (const char* dir : {"engine", "game", "platform"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string rel = std::filesystem::relative(entry.path(), root).string();
            if (rel == "engine/io/Json.cpp") continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                for (const char* f : forbidden) {
                    for (std::size_t at = line.find(f); at != std::string::npos; at = line.find(f, at + 1)) {
                        // engine::json::parse and its aliases are the reader itself.
                        const bool ours = std::string_view(f) == "json::parse(" && at >= 8 && line.compare(at - 8, 8, "engine::") == 0;
                        if (!ours) found.push_back(rel + ":" + std::to_string(n) + ": " + line);
                    }
                }
            }
        }
    }
    std::ostringstream all;
    for (const auto& f : found) all << f << "\n";
    EXPECT_TRUE(found.empty()) << all.str();
}

}  // namespace
