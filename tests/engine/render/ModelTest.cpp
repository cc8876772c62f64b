/*
 * Parses model JSON from strings and checks the parts, bounds and colours that come out, or the
 * text of the ModelError thrown. Files stands in for the content folder: parse_model is handed its
 * source() and calls it with a path when a model extends another. Later tests turn a parsed model
 * into one vertex and index list, and load the real content folder through ModelLibrary.
 */
#include "engine/render/Model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace engine::render;

namespace {

// An in-memory content folder for "extends".
struct Files {
    // std::less<> lets find() take the string_view directly, without building a std::string for
    // the lookup.
    std::map<std::string, std::string, std::less<>> text;
    ModelSource source() const {
        // The lambda keeps a pointer to this Files, which therefore has to outlive the returned
        // source. The error it throws names the missing file but not the "extends" key, so the
        // parser has to add the key for the "missing base" row to pass.
        return [this](std::string_view p) -> std::string {
            auto it = text.find(p);
            if (it == text.end()) throw ModelError(std::string(p) + ".json: model file not found");
            return it->second;
        };
    }
};

// Each part serves a case: torso takes its colour from the palette by name, arm asks for a
// mirrored twin, and hat is there to be removed and gives its size as a single number.
const char* kBase = R"({"name": "Base", "palette": {"primary": "#ff0000", "skin": "#f0c090"},
  "parts": [
    {"name": "torso", "mesh": "box", "pivot": "body", "pos": [0, 0.6, 0], "size": [0.4, 0.4, 0.2], "color": "primary"},
    {"name": "arm", "mesh": "box", "pivot": "weapon_arm", "pos": [0.25, 0.6, 0], "size": [0.1, 0.3, 0.1], "color": "skin", "mirror": true},
    {"name": "hat", "mesh": "cone", "pivot": "head", "pos": [0, 1.1, 0], "size": 0.3, "color": "#000000"}
  ]})";

std::string content_dir() {
    const char* d = std::getenv("PL_CONTENT_DIR");
    // getenv returns null when the variable is unset, and a std::string can't be built from null.
    // The fallback is joined at compile time, so PL_SOURCE_DIR has to be a string literal.
    return d ? d : PL_SOURCE_DIR "/content";
}

}  // namespace

TEST(ModelParse, ExtendsRecoloursOverridesRemovesAndMirrors) {
    Files f;
    f.text["Models/Base/Test"] = kBase;
    // Child parts are matched to base parts by name: torso exists, so its size is replaced in
    // place, while sword is new and goes on the end.
    Model m = parse_model(R"({"extends": "Models/Base/Test", "name": "Blue", "palette": {"primary": "#0000ff"},
        "remove": ["hat"], "parts": [{"name": "torso", "size": [0.5, 0.4, 0.2]},
                                      {"name": "sword", "mesh": "box", "pivot": "weapon_arm", "pos": [0.25, 0.4, 0.3], "size": [0.05, 0.05, 0.1]}]})",
                          "Models/Troops/9", f.source());
    EXPECT_EQ(m.name, "Blue");
    // The base's three parts and the arm's mirror make four; removing hat leaves three and sword
    // brings it back to four. The indexes below rely on this order, with the mirror directly
    // behind its original.
    ASSERT_EQ(m.parts.size(), 4u);  // torso, arm, arm_mirror, sword
    EXPECT_EQ(m.parts[0].color, Color(0.f, 0.f, 1.f, 1.f)) << "inherited parts take the child's palette";
    EXPECT_EQ(m.parts[0].size, glm::vec3(0.5f, 0.4f, 0.2f)) << "only the keys given change";
    EXPECT_EQ(m.parts[0].position, glm::vec3(0.f, 0.6f, 0.f));
    EXPECT_EQ(m.parts[2].name, "arm_mirror");
    // Mirroring changes the joint as well as the side: x goes from 0.25 to -0.25 and weapon_arm
    // becomes OffArm, so the copy moves with the other arm.
    EXPECT_EQ(m.parts[2].pivot, Pivot::OffArm);
    EXPECT_FLOAT_EQ(m.parts[2].position.x, -0.25f);
    EXPECT_EQ(m.parts[3].name, "sword");
    // The sword reaches furthest forward: its centre at z 0.3 plus half its depth of 0.1 gives
    // 0.35, against 0.1 for the torso.
    EXPECT_FLOAT_EQ(m.bounds_max.z, 0.35f);
    EXPECT_EQ(m.primary_color(), Color(0.f, 0.f, 1.f, 1.f));
}

// One faulty model and two substrings its error message must contain. The match is loose: wording
// around them is free to change, but the file path and the key path are not.
struct BadModel {
    const char* what;
    const char* json;
    const char* file;  // the file the message must name
    const char* key;   // and the key
};

class ModelErrors : public ::testing::TestWithParam<BadModel> {};

TEST_P(ModelErrors, NameTheFileAndTheKey) {
    const BadModel c = GetParam();
    Files f;
    f.text["Models/Base/Test"] = kBase;
    f.text["Models/Base/Broken"] = R"({"parts": [{"name": "x", "mesh": "cube"}]})";
    try {
        parse_model(c.json, "Models/Troops/7", f.source());
        // Reached when parsing succeeds. Another exception type isn't caught below and fails the
        // test as well, so faults have to surface as ModelError.
        FAIL() << c.what << ": accepted";
    } catch (const ModelError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find(c.file), std::string::npos) << c.what << ": " << msg;
        EXPECT_NE(msg.find(c.key), std::string::npos) << c.what << ": " << msg;
    }
}

// Key paths give the part's index and, once its name is known, the name too: parts[0] ("a").mesh,
// but parts[0].name when the name itself is missing. The 1e999 row is past the largest double,
// about 1.8e308, and has to be reported rather than become infinity.
INSTANTIATE_TEST_SUITE_P(
    Table, ModelErrors,
    ::testing::Values(
        BadModel{"invalid json", R"({"parts": [)", "Models/Troops/7.json", "invalid JSON"},
        BadModel{"not an object", R"([1, 2])", "Models/Troops/7.json", "expected a JSON object"},
        BadModel{"number past a double", R"({"scale": 1e999, "parts": []})", "Models/Troops/7.json", "too large"},
        BadModel{"unknown mesh", R"({"parts": [{"name": "a", "mesh": "cub"}]})", "Models/Troops/7.json", "parts[0] (\"a\").mesh"},
        BadModel{"missing mesh", R"({"parts": [{"name": "a"}]})", "Models/Troops/7.json", "parts[0] (\"a\").mesh"},
        BadModel{"missing name", R"({"parts": [{"mesh": "box"}]})", "Models/Troops/7.json", "parts[0].name"},
        BadModel{"unknown palette colour",
                 R"({"extends": "Models/Base/Test", "parts": [{"name": "z", "mesh": "box", "color": "primray"}]})", "Models/Troops/7.json",
                 "parts[0] (\"z\").color"},
        BadModel{"bad hex colour", R"({"parts": [{"name": "a", "mesh": "box", "color": "#12345"}]})", "Models/Troops/7.json",
                 "parts[0] (\"a\").color"},
        BadModel{"bad palette entry", R"({"palette": {"primary": "blue"}, "parts": []})", "Models/Troops/7.json", "palette.primary"},
        BadModel{"unknown pivot", R"({"parts": [{"name": "a", "mesh": "box", "pivot": "tail"}]})", "Models/Troops/7.json",
                 "parts[0] (\"a\").pivot"},
        BadModel{"pos of two numbers", R"({"parts": [{"name": "a", "mesh": "box", "pos": [1, 2]}]})", "Models/Troops/7.json",
                 "parts[0] (\"a\").pos"},
        BadModel{"unknown rig", R"({"rig": "snake", "parts": [{"name": "a", "mesh": "box"}]})", "Models/Troops/7.json", "rig"},
        BadModel{"zero scale", R"({"scale": 0, "parts": [{"name": "a", "mesh": "box"}]})", "Models/Troops/7.json", "scale"},
        BadModel{"no parts", R"({"name": "empty"})", "Models/Troops/7.json", "parts"},
        BadModel{"removing what is not there", R"({"extends": "Models/Base/Test", "remove": ["helmet"]})", "Models/Troops/7.json",
                 "remove[0]"},
        BadModel{"missing base", R"({"extends": "Models/Base/Nope"})", "Models/Base/Nope.json", "extends"},
        BadModel{"base outside content", R"({"extends": "../../secrets"})", "Models/Troops/7.json", "extends"},
        // A fault inside the base file names the base file, not the one that extends it.
        BadModel{"fault in the base", R"({"extends": "Models/Base/Broken"})", "Models/Base/Broken.json", "parts[0] (\"x\").mesh"}));

TEST(ModelMeshBuild, TagsPivotsAndKeepsMirroredPartsFacingOut) {
    Files f;
    Model m = parse_model(R"({"parts": [
        {"name": "a", "mesh": "box", "pivot": "head", "pos": [0, 1, 0]},
        {"name": "b", "mesh": "box", "pivot": "leg_left", "size": [-1, 1, 1]}]})",
                          "Models/T", f.source());
    ModelMesh mm = build_model_mesh(m);
    // Parts are laid out one after another in model order, so the first part fills vertices 0 to
    // boxVerts - 1 and the second starts at boxVerts.
    const size_t boxVerts = make_box().vertices.size();
    ASSERT_EQ(mm.vertices.size(), 2 * boxVerts);
    EXPECT_EQ(mm.vertices[0].pivot, static_cast<std::uint8_t>(Pivot::Head));
    EXPECT_EQ(mm.vertices[boxVerts].pivot, static_cast<std::uint8_t>(Pivot::LegLeft));
    // Both are the same corner of the same box, so the heights differ by the first part's pos of 1
    // alone. This also needs a size that is left out to count as 1.
    EXPECT_FLOAT_EQ(mm.vertices[0].position.y, mm.vertices[boxVerts].position.y + 1.f);
    // A size of -1 in x mirrors the second box, which reverses the winding of its triangles.
    // Unless the build swaps the index order back for such a part, its faces point inward and this
    // product turns negative.
    for (size_t i = 0; i < mm.indices.size(); i += 3) {
        const auto& a = mm.vertices[mm.indices[i]];
        const auto& b = mm.vertices[mm.indices[i + 1]];
        const auto& c = mm.vertices[mm.indices[i + 2]];
        EXPECT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0.f) << "triangle " << i / 3;
    }
}

// Every model the game ships loads.
TEST(ShippedModels, AllLoad) {
    ModelLibrary lib(content_dir());
    const auto paths = lib.list("Models");
    EXPECT_FALSE(paths.empty());
    for (const auto& path : paths) {
        // EXPECT lets the loop go on after a failure, so one run lists all the models that don't
        // load.
        EXPECT_NO_THROW(lib.load(path)) << path;
    }
}
