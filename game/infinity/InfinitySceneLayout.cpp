/*
 * Reads the scene's layout from JSON into an InfinitySceneLayout, checking each part as it goes.
 * Load fetches the text of a resource and passes it to Parse, which can also be given text
 * directly. The ground is read first because the spawn places are checked against it. Problems are
 * reported through fault on the JSON value concerned.
 */
#include "game/infinity/InfinitySceneLayout.h"

#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "game/data/LayoutJson.h"

namespace {
using engine::json::Value;
using LayoutJson::Required;
using LayoutJson::Vec2;
using LayoutJson::Vec3;

InfinitySceneLayout::Spawn SpawnOf(const Value& v) { return {Vec2(Required(v, "pos")), v.get_float("yaw", 0.f)}; }
}  // namespace

InfinitySceneLayout InfinitySceneLayout::Load(std::string_view resource) {
    return Parse(engine::resources::text(resource), std::string(resource) + ".json");
}

InfinitySceneLayout InfinitySceneLayout::Parse(std::string_view text, const std::string& file) {
    const engine::json::Document doc = engine::json::Document::parse(text, file);
    const Value root = doc.root();
    InfinitySceneLayout L;

    const Value ground = Required(root, "ground");
    L.ground_name = ground.get_string("name", "GroundObj");
    L.ground_y = Required(ground, "y").as_float();
    L.ground_min = Vec2(Required(ground, "min"));
    L.ground_max = Vec2(Required(ground, "max"));
    // The spawn checks below depend on min being less than max.
    if (L.ground_min.x >= L.ground_max.x || L.ground_min.y >= L.ground_max.y) ground["max"].fault("must lie beyond min on both axes");

    const Value spawns = Required(root, "spawns");
    L.player_spawn = SpawnOf(Required(spawns, "Player"));
    L.enemy_spawn = SpawnOf(Required(spawns, "Enemy"));
    // The 3 units of room are checked along x only: on ground from -10 to 10, a spawn's x must lie
    // in -7 .. 7, while its y may reach the edge.
    for (const auto* s : {&L.player_spawn, &L.enemy_spawn})
        if (s->pos.x - 3.f < L.ground_min.x || s->pos.x + 3.f > L.ground_max.x || s->pos.y < L.ground_min.y || s->pos.y > L.ground_max.y)
            spawns.fault("a spawn place and the 3 units either side of it must lie on the ground");

    // Each side holds a list of formations and each formation a list of slots, kept in file order.
    // Both sides must be present, but only the player's list must have an entry.
    const Value forms = Required(root, "forms");
    for (const char* side : {"Player", "Enemy"}) {
        for (const Value& f : Required(forms, side).items()) {
            std::vector<glm::vec2> slots;
            for (const Value& p : f.items()) slots.push_back(Vec2(p));
            if (slots.empty()) f.fault("a formation needs at least one slot");
            L.forms[side].push_back(std::move(slots));
        }
    }
    if (L.forms["Player"].empty()) forms["Player"].fault("the player needs at least one formation");

    const Value cam = Required(root, "camera");
    L.camera_position = Vec3(Required(cam, "position"));
    L.camera_look_at = Vec3(Required(cam, "look_at"));
    L.camera_fov = cam.get_float("fov", 60.f);

    // Chests are optional, and without them the layout's own defaults stay. The position in the
    // list is the chest type that ChestTemplate uses, so the order matters.
    if (const Value chests = root["chests"]; chests.present()) {
        if (chests.size() != 3) chests.fault("needs three chests: normal, rare, epic");
        for (std::size_t i = 0; i < 3 && i < chests.size(); ++i) {
            const Value c = chests.at(i);
            Chest& out = L.chests[i];
            // The current value is the fallback, so a chest may override just its model or just
            // its sprite.
            out.model = c.get_string("model", out.model);
            out.sprite = c.get_string("sprite", out.sprite);
            if (const Value t = c["tint"]; t.present()) {
                if (!t.is_array() || t.size() != 4) t.fault("expected [r, g, b, a]");
                out.tint = {t.at(0).as_float(), t.at(1).as_float(), t.at(2).as_float(), t.at(3).as_float(1.f)};
            }
            out.scale = c.get_float("scale", 1.f);
            // The negated test also rejects NaN, which a plain check for 0 or below would let
            // through.
            if (!(out.scale > 0.f)) c["scale"].fault("must be above 0");
        }
    }
    for (const Value& p : root.get_array("props")) {
        // A prop must give its model and place, while yaw and scale fall back to 0 and 1.
        Prop prop{Required(p, "model").as_string(), Vec2(Required(p, "pos")), p.get_float("yaw", 0.f), p.get_float("scale", 1.f)};
        if (!(prop.scale > 0.f)) p["scale"].fault("must be above 0");
        L.props.push_back(std::move(prop));
    }
    return L;
}
