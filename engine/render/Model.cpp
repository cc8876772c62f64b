/*
 * Reads model descriptions from JSON, checks them and turns them into parts, bounds and a single
 * vertex list. ModelLibrary::load reads the text and hands it to parse_model, which first has
 * merge fold the "extends" chain into one root object and one part list, then converts both into a
 * Model. merge asks for base files through a callback, so the parser does no file access itself.
 * Faults found by the checks go out as ModelError. build_model_mesh works later from the finished
 * Model.
 */
#include "engine/render/Model.h"

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"

#include <algorithm>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <optional>
#include <sstream>

namespace engine::render {

namespace {

using nlohmann::json;

// Indexed by Pivot and searched by name, so the order must match the enum, as in kDefaultPivots
// below.
constexpr std::array<std::string_view, kPivotCount> kPivotNames = {
    "root", "body", "head", "weapon_arm", "off_arm", "leg_left", "leg_right", "wing_left", "wing_right", "back_leg_left", "back_leg_right"};
constexpr std::array<std::string_view, 4> kRigNames = {"biped", "quadruped", "flier", "static"};
constexpr std::array<std::string_view, 8> kAttackNames = {"swing", "thrust", "shot", "cast", "breath", "slam", "blast", "none"};

// Joints of a one-unit-tall biped facing +z; files move them for bigger or stranger bodies.
constexpr std::array<glm::vec3, kPivotCount> kDefaultPivots = {{{0.f, 0.f, 0.f},
                                                                {0.f, 0.42f, 0.f},
                                                                {0.f, 0.74f, 0.f},
                                                                {0.22f, 0.72f, 0.f},
                                                                {-0.22f, 0.72f, 0.f},
                                                                {-0.09f, 0.42f, 0.f},
                                                                {0.09f, 0.42f, 0.f},
                                                                {-0.12f, 0.66f, -0.1f},
                                                                {0.12f, 0.66f, -0.1f},
                                                                {-0.12f, 0.45f, -0.3f},
                                                                {0.12f, 0.45f, -0.3f}}};

std::string file_of(std::string_view resourcePath) { return std::string(resourcePath) + ".json"; }

[[noreturn]] void fail(std::string_view file, std::string_view key, std::string_view what) {
    std::ostringstream os;
    os << file << ": " << key << ": " << what;
    throw ModelError(os.str());
}

template <size_t N>
int index_of(const std::array<std::string_view, N>& names, std::string_view s) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == s) return static_cast<int>(i);
    return -1;
}

template <size_t N>
std::string choices(const std::array<std::string_view, N>& names) {
    std::string s;
    for (auto n : names) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}

bool safe_resource_path(std::string_view p) {
    // Model files name other files; keep them inside the content folder.
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    // A plain text test: ".." is refused anywhere, even inside a name such as "a..b".
    return p.find("..") == std::string_view::npos;
}

std::string str(const json& j, std::string_view file, std::string_view key) {
    if (!j.is_string()) fail(file, key, "expected a string");
    return j.get<std::string>();
}

float num(const json& j, std::string_view file, std::string_view key) {
    if (!j.is_number()) fail(file, key, "expected a number");
    return j.get<float>();
}

// A single number stands for all three axes: 0.5 becomes (0.5, 0.5, 0.5). merge also calls this
// just for its check and drops the result.
glm::vec3 vec3(const json& j, std::string_view file, std::string_view key) {
    if (j.is_number()) {
        float v = j.get<float>();
        return glm::vec3(v);
    }
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        fail(file, key, "expected [x, y, z] (three numbers)");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// A model file with its "extends" chain folded in. Each part keeps the file and key it came from
// so that a fault found later still names where to fix it.
struct Merged {
    json root = json::object();
    std::vector<json> parts;  // each with "__file" and "__key"
};

// Works from the base upwards: the inherited result is built first by recursion, then this file's
// values, removals and parts are applied over it. What is checked here is therefore reported under
// the file that holds the bad entry.
Merged merge(std::string_view resourcePath, std::string_view text, const ModelSource& source, int depth) {
    const std::string file = file_of(resourcePath);
    std::string problem;
    const std::optional<engine::ordered_json> parsed = engine::json::try_parse(text, &problem);
    if (!parsed) fail(file, "(file)", "invalid JSON: " + problem);
    json j(*parsed);
    if (!j.is_object()) fail(file, "(file)", "expected a JSON object");

    Merged m;
    if (auto it = j.find("extends"); it != j.end()) {
        std::string base = str(*it, file, "extends");
        if (!safe_resource_path(base)) fail(file, "extends", "\"" + base + "\" must be a resource path inside the content folder");
        // depth is 0 for the file asked for and grows by one with each base, so a file that
        // extends itself ends in an error rather than endless recursion.
        if (depth > 8) fail(file, "extends", "chain of more than 8 files (does it extend itself?)");
        std::string baseText;
        try {
            baseText = source(base);
        } catch (const ModelError& e) {
            fail(file, "extends", e.what());
        }
        m = merge(base, baseText, source, depth + 1);
    }
    for (const char* key : {"name", "rig", "attack", "scale"})
        if (j.contains(key)) m.root[key] = j[key];
    // Merged entry by entry, so a file that sets one colour keeps the others it inherits. The
    // values are checked here, which lets parse_model dereference the parsed colour and pivot
    // without testing them.
    for (const char* key : {"palette", "pivots"}) {
        if (!j.contains(key)) continue;
        if (!j[key].is_object()) fail(file, key, "expected an object");
        if (!m.root.contains(key)) m.root[key] = json::object();
        for (auto& [k, v] : j[key].items()) {
            std::string sub = std::string(key) + "." + k;
            if (std::string_view(key) == "palette") {
                if (!v.is_string() || !parse_hex_color(v.get<std::string>())) fail(file, sub, "expected a colour \"#RRGGBB\"");
            } else {
                if (pivot_from_name(k) == std::nullopt) fail(file, sub, "unknown pivot (" + choices(kPivotNames) + ")");
                vec3(v, file, sub);
            }
            m.root[key][k] = v;
        }
    }
    // Removal comes before "parts", so a file can drop an inherited part and define a fresh one of
    // the same name. In the other order the new definition would be merged into the old part and
    // removed with it.
    if (auto it = j.find("remove"); it != j.end()) {
        if (!it->is_array()) fail(file, "remove", "expected an array of part names");
        for (size_t i = 0; i < it->size(); ++i) {
            std::string key = "remove[" + std::to_string(i) + "]";
            std::string name = str((*it)[i], file, key);
            auto p = std::find_if(m.parts.begin(), m.parts.end(), [&](const json& q) { return q["name"] == name; });
            if (p != m.parts.end()) {
                m.parts.erase(p);  // a mirrored part goes with its twin
                continue;
            }
            // "<name>_mirror" drops only the twin of a mirrored part.
            const std::string suffix = "_mirror";
            // "horn_mirror" finds no part of that name, so the suffix is cut and "horn", if it is
            // mirrored, stays as a single part. The exact name is tried first, so a part really
            // called "horn_mirror" is removed itself.
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                std::string own = name.substr(0, name.size() - suffix.size());
                p = std::find_if(m.parts.begin(), m.parts.end(),
                                 [&](const json& q) { return q["name"] == own && q.value("mirror", false); });
                if (p != m.parts.end()) {
                    (*p)["mirror"] = false;
                    continue;
                }
            }
            fail(file, key, "no inherited part named \"" + name + "\"");
        }
    }
    if (auto it = j.find("parts"); it != j.end()) {
        if (!it->is_array()) fail(file, "parts", "expected an array");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& pj = (*it)[i];
            std::string key = "parts[" + std::to_string(i) + "]";
            if (!pj.is_object()) fail(file, key, "expected an object");
            if (!pj.contains("name")) fail(file, key + ".name", "missing");
            std::string name = str(pj["name"], file, key + ".name");
            key += " (\"" + name + "\")";
            // The search also sees parts added earlier in this loop, so a name repeated within one
            // file changes the first part instead of adding a second.
            auto p = std::find_if(m.parts.begin(), m.parts.end(), [&](const json& q) { return q["name"] == name; });
            if (p != m.parts.end()) {
                // Same name as an inherited part: only the keys given change.
                for (auto& [k, v] : pj.items()) (*p)[k] = v;
                (*p)["__file"] = file;
                (*p)["__key"] = key;
            } else {
                // A new part goes to the end, after the inherited ones. The two added keys travel
                // with it to parse_model, which uses them in its messages.
                json q = pj;
                q["__file"] = file;
                q["__key"] = key;
                m.parts.push_back(std::move(q));
            }
        }
    }
    m.root["__file"] = file;
    return m;
}

Pivot mirror_pivot(Pivot p) {
    switch (p) {
        case Pivot::WeaponArm:
            return Pivot::OffArm;
        case Pivot::OffArm:
            return Pivot::WeaponArm;
        case Pivot::LegLeft:
            return Pivot::LegRight;
        case Pivot::LegRight:
            return Pivot::LegLeft;
        case Pivot::WingLeft:
            return Pivot::WingRight;
        case Pivot::WingRight:
            return Pivot::WingLeft;
        case Pivot::BackLegLeft:
            return Pivot::BackLegRight;
        case Pivot::BackLegRight:
            return Pivot::BackLegLeft;
        default:
            return p;
    }
}

}  // namespace

std::string_view pivot_name(Pivot p) { return kPivotNames[static_cast<size_t>(p)]; }
std::optional<Pivot> pivot_from_name(std::string_view name) {
    int i = index_of(kPivotNames, name);
    if (i < 0) return std::nullopt;
    return static_cast<Pivot>(i);
}
// The legs hang from the root, not the body. The root returns itself, so a walk up the chain must
// stop there instead of waiting for an empty result.
Pivot pivot_parent(Pivot p) {
    switch (p) {
        case Pivot::Head:
        case Pivot::WeaponArm:
        case Pivot::OffArm:
        case Pivot::WingLeft:
        case Pivot::WingRight:
            return Pivot::Body;
        default:
            return Pivot::Root;
    }
}
std::string_view rig_name(Rig r) { return kRigNames[static_cast<size_t>(r)]; }
std::string_view attack_style_name(AttackStyle a) { return kAttackNames[static_cast<size_t>(a)]; }

// Read from the right: the unit mesh is scaled, turned by its angles in degrees, about x, then y,
// then z, and last moved into place. Scaling first keeps the size along the part's own axes.
glm::mat4 ModelPart::local_matrix() const {
    return glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(glm::quat(glm::radians(rotation))) * glm::scale(glm::mat4(1.f), size);
}

Color Model::primary_color() const {
    auto it = palette.find("primary");
    return it != palette.end() ? it->second : Color(1.f);
}

// Converts the merged description. The order matters: the palette is filled before the parts that
// name its colours, and the bounds come last because they need every part, twins included.
Model parse_model(std::string_view text, std::string_view resourcePath, const ModelSource& source) {
    Merged mg = merge(resourcePath, text, source, 0);
    const json& r = mg.root;
    const std::string file = file_of(resourcePath);

    Model m;
    m.path = std::string(resourcePath);
    // Without a name the last path segment serves: "Models/Troops/7" gives "7". With no slash,
    // npos + 1 wraps to 0 and the whole path is taken.
    m.name = r.contains("name") ? str(r["name"], file, "name") : m.path.substr(m.path.find_last_of('/') + 1);
    if (r.contains("rig")) {
        int i = index_of(kRigNames, str(r["rig"], file, "rig"));
        if (i < 0) fail(file, "rig", "unknown rig \"" + r["rig"].get<std::string>() + "\" (" + choices(kRigNames) + ")");
        m.rig = static_cast<Rig>(i);
    }
    if (r.contains("attack")) {
        int i = index_of(kAttackNames, str(r["attack"], file, "attack"));
        if (i < 0) fail(file, "attack", "unknown attack \"" + r["attack"].get<std::string>() + "\" (" + choices(kAttackNames) + ")");
        m.attack = static_cast<AttackStyle>(i);
    }
    if (r.contains("scale")) {
        m.scale = num(r["scale"], file, "scale");
        if (!(m.scale > 0.f)) fail(file, "scale", "must be above 0");
    }
    m.pivots = kDefaultPivots;
    if (r.contains("pivots"))
        for (auto& [k, v] : r["pivots"].items()) m.pivots[static_cast<size_t>(*pivot_from_name(k))] = vec3(v, file, "pivots." + k);
    if (r.contains("palette"))
        for (auto& [k, v] : r["palette"].items()) m.palette[k] = *parse_hex_color(v.get<std::string>());

    for (const json& pj : mg.parts) {
        const std::string pf = pj["__file"].get<std::string>();
        const std::string key = pj["__key"].get<std::string>();
        ModelPart p;
        p.name = pj["name"].get<std::string>();
        // Tested after merging, so an entry that changes an inherited part can leave the mesh out.
        if (!pj.contains("mesh")) fail(pf, key + ".mesh", "missing");
        auto mk = mesh_kind_from_name(str(pj["mesh"], pf, key + ".mesh"));
        if (!mk)
            fail(pf, key + ".mesh", "unknown mesh \"" + pj["mesh"].get<std::string>() + "\" (box, cylinder, sphere, capsule, cone, plane)");
        p.mesh = *mk;
        if (pj.contains("pivot")) {
            auto pv = pivot_from_name(str(pj["pivot"], pf, key + ".pivot"));
            if (!pv) fail(pf, key + ".pivot", "unknown pivot \"" + pj["pivot"].get<std::string>() + "\" (" + choices(kPivotNames) + ")");
            p.pivot = *pv;
        }
        if (pj.contains("pos")) p.position = vec3(pj["pos"], pf, key + ".pos");
        if (pj.contains("rot")) p.rotation = vec3(pj["rot"], pf, key + ".rot");
        if (pj.contains("size")) p.size = vec3(pj["size"], pf, key + ".size");
        if (pj.contains("color")) {
            std::string c = str(pj["color"], pf, key + ".color");
            if (!c.empty() && c[0] == '#') {
                auto hc = parse_hex_color(c);
                if (!hc) fail(pf, key + ".color", "\"" + c + "\" is not a colour \"#RRGGBB\"");
                p.color = *hc;
            } else {
                // Looked up in the merged palette, so a file that only changes "primary" recolours
                // the inherited parts that use the name.
                auto it = m.palette.find(c);
                if (it == m.palette.end()) fail(pf, key + ".color", "no palette colour named \"" + c + "\"");
                p.color = it->second;
            }
        }
        bool mirror = false;
        if (pj.contains("mirror")) {
            if (!pj["mirror"].is_boolean()) fail(pf, key + ".mirror", "expected true or false");
            mirror = pj["mirror"].get<bool>();
        }
        m.parts.push_back(p);
        if (mirror) {
            // The twin on the other side: x flipped, and the rotations that flipping turns around.
            ModelPart q = p;
            // A part at x = 0.2 with rotation (10, 20, 30) on the weapon arm gets a twin at x =
            // -0.2 with (10, -20, -30) on the off arm. The size stays as it is, because the unit
            // meshes have the same shape with x flipped.
            q.name += "_mirror";
            q.position.x = -q.position.x;
            q.rotation.y = -q.rotation.y;
            q.rotation.z = -q.rotation.z;
            q.pivot = mirror_pivot(p.pivot);
            m.parts.push_back(q);
        }
    }
    // Needed by the bounds below, whose limits start inverted and would stay so without a part.
    if (m.parts.empty()) fail(file, "parts", "a model needs at least one part");

    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const auto& p : m.parts) {
        glm::mat4 lm = p.local_matrix();
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    // The unit meshes lie within half a unit of their origin on each axis, so the
                    // eight transformed corners enclose the part; round shapes can get a larger
                    // box than they fill. A box of height 2 centred at y = 1 with scale 1.5 spans
                    // y = 0 to 3.
                    glm::vec3 w = glm::vec3(lm * glm::vec4(x, y, z, 1.f)) * m.scale;
                    lo = glm::min(lo, w);
                    hi = glm::max(hi, w);
                }
    }
    m.bounds_min = lo;
    m.bounds_max = hi;
    return m;
}

// Joins all parts into one mesh, each vertex carrying its part's colour and pivot. model.scale is
// not applied here, unlike in the bounds, so the vertices stay in unscaled model units.
ModelMesh build_model_mesh(const Model& model) {
    ModelMesh out;
    // One unit mesh per MeshKind, built on first use and shared by the parts of this call.
    std::array<std::optional<Mesh>, 6> unit;
    for (const auto& p : model.parts) {
        auto& um = unit[static_cast<size_t>(p.mesh)];
        if (!um) um = make_mesh(p.mesh);
        glm::mat4 lm = p.local_matrix();
        // Uneven sizes tilt normals the other way from the surface: with size (2, 1, 1) a normal
        // along (1, 1, 0) must become (0.5, 1, 0) before normalizing, which the inverse transpose
        // gives.
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(lm)));
        auto base = static_cast<std::uint32_t>(out.vertices.size());
        for (const auto& v : um->vertices)
            out.vertices.push_back(
                {glm::vec3(lm * glm::vec4(v.position, 1.f)), glm::normalize(nm * v.normal), p.color, static_cast<std::uint8_t>(p.pivot)});
        // A mirroring scale (one negative size) would turn faces inside out; keep them facing out.
        bool flip = glm::determinant(glm::mat3(lm)) < 0.f;
        for (size_t i = 0; i < um->indices.size(); i += 3) {
            out.indices.push_back(base + um->indices[i]);
            out.indices.push_back(base + um->indices[flip ? i + 2 : i + 1]);
            out.indices.push_back(base + um->indices[flip ? i + 1 : i + 2]);
        }
    }
    return out;
}

ModelLibrary::ModelLibrary(std::filesystem::path contentDir) : mDir(std::move(contentDir)) {}

std::string ModelLibrary::read(std::string_view resourcePath) const {
    if (!safe_resource_path(resourcePath)) throw ModelError(std::string(resourcePath) + ": not a resource path inside the content folder");
    std::filesystem::path p = mDir / file_of(resourcePath);
    std::ifstream in(p, std::ios::binary);
    if (!in) throw ModelError(file_of(resourcePath) + ": model file not found (looked in " + mDir.string() + ")");
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

// A path is parsed once; later calls return the same id, which is the model's place in mModels. If
// reading or parsing throws, nothing has been added, so a later call tries again. Base files are
// read afresh for each model and get no id of their own.
ModelId ModelLibrary::load(std::string_view resourcePath) {
    if (auto id = find(resourcePath); id != kNoModel) return id;
    auto src = [this](std::string_view p) { return read(p); };
    auto model = std::make_unique<Model>(parse_model(read(resourcePath), resourcePath, src));
    auto id = static_cast<ModelId>(mModels.size());
    mModels.push_back(std::move(model));
    mIds.emplace(std::string(resourcePath), id);
    return id;
}

ModelId ModelLibrary::find(std::string_view resourcePath) const {
    auto it = mIds.find(resourcePath);
    return it == mIds.end() ? kNoModel : it->second;
}

// Returns paths in the form load takes. A folder that is missing or cannot be opened gives an
// empty list, because the error code ends the loop instead of throwing.
std::vector<std::string> ModelLibrary::list(std::string_view folder) const {
    std::vector<std::string> out;
    std::error_code ec;
    std::filesystem::path root = mDir / folder;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        auto rel = std::filesystem::relative(it->path(), mDir).replace_extension("").generic_string();
        out.push_back(rel);
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine::render
