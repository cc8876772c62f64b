/*
 * Turns the main scene's JSON text into a checked MainGameSceneLayout. Load fetches the text of a
 * resource and hands it to Parse, which reads the document through one Reader. Faults gather in
 * the Reader's list while reading goes on, and Parse throws the first of them at the end, so a
 * caller gets a complete layout or a ContentError.
 */
#include "game/menus/MainGameSceneLayout.h"

#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "game/data/ConfigJson.h"

namespace {
struct Reader {
    std::vector<ContentFault> faults;

    const ConfigNode& Need(const ConfigNode& n) {
        // Present() is tested again by the callers, so an absent key is recorded as missing and
        // not also as the wrong type.
        if (!n.Present()) n.Fault("missing");
        return n;
    }
    float Num(const ConfigNode& n) {
        if (Need(n).Present() && !n.IsNumber()) n.Fault("not a number");
        return n.Float();
    }
    glm::vec3 Vec3(const ConfigNode& n) {
        const auto items = Need(n).Items();
        if (n.Present() && items.size() != 3) {
            n.Fault("not an array of three numbers");
            return glm::vec3(0.f);
        }
        if (items.size() != 3) return glm::vec3(0.f);
        return {Num(items[0]), Num(items[1]), Num(items[2])};
    }
    std::string Str(const ConfigNode& n) {
        const std::string s = Need(n).String();
        if (n.Present() && s.empty()) n.Fault("empty");
        return s;
    }
    MainGameSceneLayout::Prop Prop(const ConfigNode& n) {
        MainGameSceneLayout::Prop p;
        p.model = Str(n["model"]);
        // "position" wins over "pos" when both are given; with neither, the fault is recorded
        // against "pos".
        p.pos = Vec3(n["position"].Present() ? n["position"] : n["pos"]);
        p.rot_y = n["rot_y"].Present() ? Num(n["rot_y"]) : 0.f;
        p.scale = n["scale"].Present() ? Num(n["scale"]) : 1.f;
        if (p.scale <= 0.f) n["scale"].Fault("must be above 0");
        return p;
    }
};
}  // namespace

MainGameSceneLayout MainGameSceneLayout::Parse(std::string_view text, const std::string& file) {
    Reader r;
    const ConfigNode root = ConfigNode::Parse(text, file, &r.faults);
    MainGameSceneLayout L;
    const ConfigNode cam = root["camera"];
    L.camera_position = r.Vec3(cam["position"]);
    L.camera_look_at = r.Vec3(cam["look_at"]);
    L.camera_fov = r.Num(cam["fov"]);
    L.light_euler = r.Vec3(root["light"]["euler"]);
    // Need runs before Prop, so an absent ground is reported as such before the faults of its
    // fields; only the first fault is thrown.
    L.ground = r.Prop(r.Need(root["ground"]));
    // Props are optional: no Need here, so a layout without them adds no fault.
    for (const ConfigNode& p : root["props"].Items()) L.props.push_back(r.Prop(p));
    const ConfigNode chest = r.Need(root["chest"]);
    L.chest = r.Prop(chest);
    L.chest_animator = r.Str(chest["animator"]);
    const ConfigNode strip = r.Need(root["strip"]);
    L.strip_y = r.Num(strip["y"]);
    L.strip_height = r.Num(strip["height"]);
    L.strip_amplitude = r.Num(strip["amplitude"]);
    L.strip_period = r.Num(strip["period"]);
    if (L.strip_height <= 0.f) strip["height"].Fault("must be above 0");
    if (!r.faults.empty()) throw engine::ContentError(r.faults.front().file, r.faults.front().key, r.faults.front().reason);
    return L;
}

MainGameSceneLayout MainGameSceneLayout::Load(std::string_view resource) {
    return Parse(engine::resources::text(resource), std::string(resource) + ".json");
}
