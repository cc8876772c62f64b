/*
 * Turns the scene's two JSON texts into one layout object, checking values as they are read. Load
 * runs Parse on the main text and then ParseSpawners on the same object, so a layout from Parse
 * alone has no spawner places. A bad value is reported through fault on the value concerned, which
 * ends the load, so callers get either a complete layout or an exception.
 */
#include "game/battle/GamePlaySceneLayout.h"

#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "game/data/LayoutJson.h"

#include <charconv>

namespace {
using engine::json::Value;
using LayoutJson::Required;
using LayoutJson::Vec2;
using LayoutJson::Vec3;

// Turns the digits after "Spw_" into a count. Parsing must consume the whole string, so "12" gives
// 12 while "3a", an empty string and a number too large for int are all rejected; "0" and "-2"
// parse but fail the lower bound.
int Count(const Value& owner, const std::string& key, const std::string& digits) {
    int n = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || p != digits.data() + digits.size() || n < 1) owner[key].fault("spawner count must be a whole number >= 1");
    return n;
}
}  // namespace

// The resource names carry no extension; ".json" is added only to the file name used in error
// messages.
GamePlaySceneLayout GamePlaySceneLayout::Load(std::string_view resource, std::string_view spawners) {
    GamePlaySceneLayout L = Parse(engine::resources::text(resource), std::string(resource) + ".json");
    L.ParseSpawners(engine::resources::text(spawners), std::string(spawners) + ".json");
    return L;
}

// Places are appended to spawner_layouts, so run this once on an object whose map is still empty.
// Both sides must be present.
void GamePlaySceneLayout::ParseSpawners(std::string_view text, const std::string& file) {
    const engine::json::Document doc = engine::json::Document::parse(text, file);
    const Value root = doc.root();
    for (const char* side : {"Enemy", "Player"}) {
        const Value s = Required(root, side);
        if (!s.is_object()) s.fault("expected an object of layouts \"Spw_<n>\"");
        // The loop walks the underlying node because it needs the key names, which carry the
        // counts. The object check above has to come first.
        for (auto it = s.node()->begin(); it != s.node()->end(); ++it) {
            const std::string& key = it.key();
            // rfind with position 0 matches only at the start of the key, so it serves as a prefix
            // test; substr(4) below then drops those four characters.
            if (key.rfind("Spw_", 0) != 0) s[key].fault("a layout is named \"Spw_\" followed by its spawner count");
            const int n = Count(s, key, key.substr(4));
            const Value places = s[key];
            // The count in the name must agree with the list: "Spw_3" needs three [x, z] pairs, so
            // code that looks up a count gets that many places.
            if (static_cast<int>(places.size()) != n) places.fault("needs exactly " + std::to_string(n) + " places");
            auto& out = spawner_layouts[side][n];
            for (const Value& p : places.items()) out.push_back(Vec2(p));
        }
    }
}

// Keys read through Required must be present, while the get_ calls with a second argument fall
// back to it, such as a field of view of 60 or a pan speed of 0.01.
GamePlaySceneLayout GamePlaySceneLayout::Parse(std::string_view text, const std::string& file) {
    const engine::json::Document doc = engine::json::Document::parse(text, file);
    const Value root = doc.root();
    GamePlaySceneLayout L;

    const Value ground = Required(root, "ground");
    L.ground_name = ground.get_string("name", "GroundObj");
    L.ground_y = Required(ground, "y").as_float();
    L.ground_min = Vec2(Required(ground, "min"));
    L.ground_max = Vec2(Required(ground, "max"));
    // Equal bounds are refused too, because the ground would then have no area.
    if (L.ground_min.x >= L.ground_max.x || L.ground_min.y >= L.ground_max.y) ground["max"].fault("must lie beyond min on both axes");

    for (const Value& l : root.get_array("lanes"))
        L.lanes.push_back({l.get_string("name"), l.get_float("x"), l.get_float("from_z"), l.get_float("to_z")});

    // The order of the sets matters: a set's index is matched with the last digit of the stage
    // number in GamePlaySceneBuilder::ObstacleSetFor. An empty set is kept, so it still holds its
    // index.
    for (const Value& set : root.get_array("obstacle_sets")) {
        std::vector<Box> boxes;
        for (const Value& b : set.items()) boxes.push_back({Vec2(Required(b, "pos")), Vec3(Required(b, "half"))});
        L.obstacle_sets.push_back(std::move(boxes));
    }

    const Value forms = Required(root, "forms");
    // A formation's position in its list is its id, so inserting one in the data shifts those
    // after it. A side whose list is empty gets no entry in forms.
    for (const char* side : {"Player", "Enemy"}) {
        for (const Value& f : Required(forms, side).items()) {
            std::vector<glm::vec2> slots;
            for (const Value& p : f.items()) slots.push_back(Vec2(p));
            if (slots.empty()) f.fault("a formation needs at least one slot");
            L.forms[side].push_back(std::move(slots));
        }
    }

    const Value cam = Required(root, "camera");
    L.camera_position = Vec3(Required(cam, "position"));
    L.camera_look_at = Vec3(Required(cam, "look_at"));
    L.camera_fov = cam.get_float("fov", 60.f);
    L.pan_min = Required(cam, "pan_min").as_float();
    L.pan_max = Required(cam, "pan_max").as_float();
    L.pan_speed = cam.get_float("move_speed", 0.01f);
    // Equal limits are allowed and leave the camera a single x position.
    if (L.pan_min > L.pan_max) cam["pan_max"].fault("must not lie below pan_min");
    L.boss_spawn = Vec3(Required(root, "boss_spawn"));

    const Value skills = Required(root, "skills");
    const Value cds = Required(skills, "cooldowns");
    // All six cooldowns are required and must be above zero. Other keys in the object are not
    // read, so a new skill has to be added to this list as well.
    for (const char* k : {"knight_1", "knight_2", "mage_lightning", "mage_frozen", "spawn_spd", "atk_spd"}) {
        const float v = Required(cds, k).as_float();
        if (v <= 0.f) cds[k].fault("a cooldown must be positive");
        L.cooldowns[k] = v;
    }
    L.lightning_range = Required(skills, "lightning_range").as_float();
    L.frozen_range = Required(skills, "frozen_range").as_float();

    for (const Value& b : Required(root, "boosters").items()) {
        const int t = Required(b, "type").as_int();
        const int lv = Required(b, "level").as_int();
        // Both numbers are checked before they are cast to their enums below. BOOST_NONE marks the
        // end of the valid types and is itself refused.
        if (t < BOOST_ATK || t >= BOOST_NONE) b["type"].fault("not a booster type 0..5");
        if (lv != BOOST_LEVEL_LOW && lv != BOOST_LEVEL_HIGH) b["level"].fault("level is 0 (low) or 1 (high)");
        L.boosters.push_back({static_cast<eBoosterType>(t), static_cast<eBoosterLevel>(lv), Required(b, "value").as_float()});
    }
    return L;
}
