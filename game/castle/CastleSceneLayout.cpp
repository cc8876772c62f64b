/*
 * Turns the JSON description of a castle battlefield into one filled CastleSceneLayout. Load
 * fetches the resource's text and passes it to Parse, which can also be called with a text from
 * elsewhere. Parse reads section by section into a single struct: mandatory parts go through
 * Required, optional numbers carry a fallback, and a rule that spans several values is checked
 * once those values are in the struct.
 */
#include "game/castle/CastleSceneLayout.h"

#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "game/data/LayoutJson.h"

namespace {
using engine::json::Value;
using LayoutJson::Required;
using LayoutJson::Vec2;
using LayoutJson::Vec3;

// Applies read to each element in turn, so the result keeps the order of the JSON array, and an
// empty array gives an empty vector. Callers that need entries test for that themselves.
template <class T, class F>
std::vector<T> List(const Value& v, F read) {
    std::vector<T> out;
    for (const Value& e : v.items()) out.push_back(read(e));
    return out;
}
}  // namespace

CastleSceneLayout CastleSceneLayout::Load(std::string_view resource) {
    return Parse(engine::resources::text(resource), std::string(resource) + ".json");
}

CastleSceneLayout CastleSceneLayout::Parse(std::string_view text, const std::string& file) {
    const engine::json::Document doc = engine::json::Document::parse(text, file);
    const Value r = doc.root();
    CastleSceneLayout L;
    const Value ground = Required(r, "ground");
    L.ground_y = ground.get_float("y");
    L.ground_min = Vec2(Required(ground, "min"));
    L.ground_max = Vec2(Required(ground, "max"));
    // Both axes must have a positive extent, so equal bounds are refused too: x from -8 to 8
    // passes, 8 to 8 does not. The second component is world z, as World() maps it.
    if (L.ground_min.x >= L.ground_max.x || L.ground_min.y >= L.ground_max.y) ground.fault("min must lie below max");
    const Value cam = Required(r, "camera");
    L.camera_position = Vec3(Required(cam, "position"));
    L.camera_look_at = Vec3(Required(cam, "look_at"));
    // The fallbacks here and below replace the member initialisers in the header, so a default
    // changed there must be changed here as well to affect a parsed layout.
    L.camera_fov = cam.get_float("fov", 55.f);
    const Value pc = Required(r, "player_castle");
    L.player_castle = Vec2(Required(pc, "pos"));
    L.player_castle_hp = pc.get_int("hp", 5000);
    L.player_castle_radius = pc.get_float("radius", 2.f);
    const Value ec = Required(r, "enemy_castle");
    L.enemy_castle = Vec2(Required(ec, "pos"));
    L.enemy_castle_radius = ec.get_float("radius", 2.f);
    L.enemy_reload = ec.get_float("reload", 5.f);
    L.enemy_range = ec.get_float("range", 8.f);
    L.enemy_shell_damage = ec.get_int("shell_damage", 30);
    L.enemy_shell_range = ec.get_float("shell_range", 2.5f);
    L.player_spawn = Vec2(Required(r, "player_spawn"));
    L.enemy_spawns = List<glm::vec2>(Required(r, "enemy_spawns"), Vec2);
    if (L.enemy_spawns.empty()) r["enemy_spawns"].fault("the waves need at least one spawn point");
    L.obstacle_sets = List<std::vector<Box>>(r["obstacle_sets"], [](const Value& set) {
        return List<Box>(set, [](const Value& b) { return Box{Vec2(Required(b, "pos")), Vec3(Required(b, "half"))}; });
    });
    L.boss_templates = List<std::string>(r["boss_templates"], [](const Value& v) { return v.as_string(); });
    L.troop_buttons = List<TroopButton>(Required(r, "troop_buttons"), [](const Value& b) {
        TroopButton t;
        t.troop = Required(b, "troop").as_int();
        t.price = b.get_int("price", 50);
        t.count = b.get_int("count", 1);
        t.reload = b.get_float("reload", 2.f);
        // Tested after the fallback is applied: a button without a price passes with 50, while an
        // explicit 0 is refused.
        if (t.price < 1) b["price"].fault("a troop button costs at least 1 energy");
        if (t.count < 1) b["count"].fault("a troop button sends at least one troop");
        return t;
    });
    const Value en = Required(r, "energy");
    const auto ints = [](const Value& v) { return v.as_int(); };
    const auto floats = [](const Value& v) { return v.as_float(); };
    L.energy_caps = List<int>(Required(en, "caps"), ints);
    L.energy_prices = List<int>(Required(en, "upgrade_prices"), ints);
    L.start_by_level = List<int>(Required(en, "start_by_level"), ints);
    L.rate_by_level = List<float>(Required(en, "rate_by_level"), floats);
    if (L.energy_caps.empty()) en["caps"].fault("the energy bar needs at least one cap");
    // Every level but the top one has an upgrade price.
    if (L.energy_prices.size() < L.energy_caps.size()) en["upgrade_prices"].fault("needs at least as many entries as caps");
    // Two entries are the minimum because index 0 is level 0 and index 1 is level 1.
    if (L.start_by_level.size() < 2) en["start_by_level"].fault("needs the entries up to level 1");
    if (L.rate_by_level.size() < 2) en["rate_by_level"].fault("needs the entries up to level 1");
    return L;
}
