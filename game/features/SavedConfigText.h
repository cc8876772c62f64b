#pragma once
// The text form of the feature files kept beside the profile ("dm.abx", "lr.abx"): the config's JSON
// in declaration order, Base64-wrapped like the profile. One place, so both files read and write
// alike.
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/Serializer.h"
#include "game/data/GlobalDefine.h"

namespace GameFeatures {

// The config in a JSON text; nothing when the text is not a JSON object.
template <class Config>
std::optional<Config> ParseConfigJson(std::string_view json) {
    const std::optional<engine::ordered_json> j = engine::json::try_parse(json);
    if (!j || !j->is_object()) return std::nullopt;
    Config config;
    engine::serial::from_json(*j, config);
    return config;
}

template <class Config>
std::optional<Config> DecodeConfigText(std::string_view fileText) {
    const auto json = GlobalDefine::TryBase64Decode(fileText);
    if (!json) return std::nullopt;
    return ParseConfigJson<Config>(*json);
}

template <class Config>
std::string EncodeConfigText(const Config& config) {
    return GlobalDefine::Base64Encode(engine::serial::to_json_string(config));
}

}  // namespace GameFeatures
