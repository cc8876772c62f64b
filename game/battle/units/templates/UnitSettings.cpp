/*
 * Reads a unit's JSON settings once per path and hands out shared, read-only objects from a
 * process-wide cache. Each typed getter goes through Require for presence, then checks the JSON
 * type before converting, so a bad value ends in Fail with the file and key instead of a default.
 * References from Load last until ClearCache.
 */
#include "game/battle/units/templates/UnitSettings.h"

#include "engine/io/Resources.h"
#include "game/battle/units/BattleLayers.h"

#include <map>
#include <memory>

namespace {
std::map<std::string, std::unique_ptr<UnitSettings>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<UnitSettings>, std::less<>> cache;
    return cache;
}
}  // namespace

const UnitSettings& UnitSettings::Load(const std::string& path) {
    auto& cache = Cache();
    // A failed read or parse throws before the emplace below, so nothing half-built is cached and
    // the next call tries again.
    if (auto it = cache.find(path); it != cache.end()) return *it->second;
    auto s = std::make_unique<UnitSettings>();
    // Set before parsing, because the parser and Fail both name this file in their errors.
    s->mFile = path + ".json";
    s->mRoot = engine::json::parse(engine::resources::text(path), s->mFile);
    if (!s->mRoot.is_object()) throw engine::ContentError(s->mFile, "", "the settings must be a JSON object");
    return *cache.emplace(path, std::move(s)).first->second;
}

// Destroys every cached object, so no reference from Load may be used afterwards.
void UnitSettings::ClearCache() { Cache().clear(); }

void UnitSettings::Fail(std::string_view key, const std::string& reason) const {
    throw engine::ContentError(mFile, std::string(key), reason);
}

// A key set to null counts as absent, as in Require, so the optional getters return their default
// for it.
bool UnitSettings::Has(std::string_view key) const {
    auto it = mRoot.find(key);
    return it != mRoot.end() && !it->is_null();
}

const engine::ordered_json& UnitSettings::Require(std::string_view key) const {
    auto it = mRoot.find(key);
    if (it == mRoot.end() || it->is_null()) Fail(key, "required setting is missing");
    return *it;
}

int UnitSettings::Int(std::string_view key) const {
    const auto& v = Require(key);
    // A number written as 3.0 is refused here, while Float takes both 3 and 3.0.
    if (!v.is_number_integer()) Fail(key, "expected a whole number");
    return v.get<int>();
}

float UnitSettings::Float(std::string_view key) const {
    const auto& v = Require(key);
    if (!v.is_number()) Fail(key, "expected a number");
    return engine::json::to_float(v.get<double>());
}

bool UnitSettings::Bool(std::string_view key) const {
    const auto& v = Require(key);
    if (!v.is_boolean()) Fail(key, "expected true or false");
    return v.get<bool>();
}

std::string UnitSettings::String(std::string_view key) const {
    const auto& v = Require(key);
    if (!v.is_string()) Fail(key, "expected a string");
    return v.get<std::string>();
}

glm::vec3 UnitSettings::Vec3(std::string_view key) const {
    const auto& v = Require(key);
    if (!v.is_array() || v.size() != 3) Fail(key, "expected [x, y, z]");
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        if (!v[static_cast<std::size_t>(i)].is_number()) Fail(key, "expected [x, y, z]");
        out[i] = engine::json::to_float(v[static_cast<std::size_t>(i)].get<double>());
    }
    return out;
}

// Bits are OR-ed, so order and repeats don't matter: ["CellUnit", "Weapon"] gives CELL_MASK plus
// the weapon bit, and an empty list gives 0.
engine::physics::LayerMask UnitSettings::Layers(std::string_view key) const {
    const auto& v = Require(key);
    if (!v.is_array()) Fail(key, "expected a list of layer names");
    engine::physics::LayerMask mask = 0;
    for (const auto& n : v) {
        // A non-string entry matches no name and fails like an unknown layer.
        const std::string name = n.is_string() ? n.get<std::string>() : "";
        if (name == "CellUnit")
            mask |= BattleLayers::CELL_MASK;
        else if (name == "VirusUnit")
            mask |= BattleLayers::VIRUS_MASK;
        else if (name == "Weapon")
            mask |= engine::physics::layer_bit(BattleLayers::WEAPON);
        else
            Fail(key, "unknown layer \"" + name + "\" (CellUnit, VirusUnit or Weapon)");
    }
    return mask;
}
