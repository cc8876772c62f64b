#pragma once
// The model settings of a tower, boss or projectile, read from content/Units/... . Every key a
// template needs must be there with the right type; a missing or wrong one stops the build of the
// template with a ContentError naming the file and the key, since a tower with no hit points or a
// boss with no damage would quietly break every battle it appears in.
#include "engine/io/Json.h"
#include "engine/physics/Shapes.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <utility>

class UnitSettings {  // NOLINT(bugprone-exception-escape): members' defaults cannot throw
public:
    // Loads "<path>.json" from the content folder (cached per path).
    static const UnitSettings& Load(const std::string& path);

    const std::string& File() const { return mFile; }
    bool Has(std::string_view key) const;
    int Int(std::string_view key) const;
    float Float(std::string_view key) const;
    bool Bool(std::string_view key) const;
    std::string String(std::string_view key) const;
    glm::vec3 Vec3(std::string_view key) const;
    // A list of layer names ("CellUnit", "VirusUnit", "Weapon") as a mask.
    engine::physics::LayerMask Layers(std::string_view key) const;
    // Optional keys.
    float Float(std::string_view key, float def) const { return Has(key) ? Float(key) : def; }
    std::string String(std::string_view key, std::string def) const { return Has(key) ? String(key) : std::move(def); }

    static void ClearCache();

private:
    const engine::ordered_json& Require(std::string_view key) const;
    [[noreturn]] void Fail(std::string_view key, const std::string& reason) const;

    std::string mFile;
    engine::ordered_json mRoot;
};
