#pragma once
// The readers every scene layout uses on its JSON: a member that must be there, and the field's
// points ([x, z] on the ground) and positions ([x, y, z]). A wrong value is noted as a fault of
// the file at its key, and reads as zeros.
#include <glm/glm.hpp>
#include <string_view>

#include "engine/io/Json.h"

namespace LayoutJson {

inline engine::json::Value Required(const engine::json::Value& parent, std::string_view key) {
    engine::json::Value v = parent[key];
    if (!v.present()) v.fault("missing");
    return v;
}

inline glm::vec2 Vec2(const engine::json::Value& v) {
    if (!v.is_array() || v.size() != 2) v.fault("expected [x, z]");
    return {v.at(0).as_float(), v.at(1).as_float()};
}

inline glm::vec3 Vec3(const engine::json::Value& v) {
    if (!v.is_array() || v.size() != 3) v.fault("expected [x, y, z]");
    return {v.at(0).as_float(), v.at(1).as_float(), v.at(2).as_float()};
}

}  // namespace LayoutJson
