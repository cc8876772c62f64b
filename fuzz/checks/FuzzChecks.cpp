#include "fuzz/checks/FuzzChecks.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/anim/Controller.h"
#include "engine/io/Base64.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "engine/io/Serializer.h"
#include "engine/io/Storage.h"
#include "engine/io/TempDir.h"
#include "engine/render/Model.h"
#include "game/battle/GamePlaySceneLayout.h"
#include "game/data/BattleConfig.h"
#include "game/data/ConfigJson.h"
#include "game/data/FormConfig.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TroopConfig.h"
#include "game/features/DailyMissionConfig.h"
#include "game/features/RewardPathSystem.h"
#include "game/features/RouletteConfig.h"
#include "game/features/SavedConfigText.h"
#include "game/menus/MainGameSceneLayout.h"
#include "game/sim/ReplayFile.h"

namespace fuzzcheck {

namespace {

std::string Quote(std::string_view s, std::size_t limit = 200) {
    std::string out(s.substr(0, limit));
    if (s.size() > limit) out += "...";
    return "\"" + out + "\"";
}

// A saved config read from JSON, written, and read again must write the same text: whatever the
// reader kept of the input is then exactly what the next save holds.
template <class Config>
std::string SavedConfigRoundTrip(std::string_view json, const char* what) {
    const std::optional<Config> first = GameFeatures::ParseConfigJson<Config>(json);
    if (!first) return {};
    const std::string written = engine::serial::to_json_string(*first);
    const std::optional<Config> again = GameFeatures::ParseConfigJson<Config>(written);
    if (!again) return std::string(what) + ": its own output does not read back: " + Quote(written);
    const std::string rewritten = engine::serial::to_json_string(*again);
    if (rewritten != written)
        return std::string(what) + ": changed on the second round trip: " + Quote(written) + " then " + Quote(rewritten);
    // The file form: Base64 of that JSON, decoded to the very same text.
    const std::string file = GameFeatures::EncodeConfigText(*first);
    const std::optional<Config> fromFile = GameFeatures::DecodeConfigText<Config>(file);
    if (!fromFile || engine::serial::to_json_string(*fromFile) != written)
        return std::string(what) + ": the Base64 file form does not read back";
    return {};
}

// Reads every node through the content reader's typed getters, as a loader that asks for whatever
// key it likes would: wrong types are faults, never exceptions.
void ReadEverything(const engine::json::Value& v, int depth) {
    (void)v.as_int();
    (void)v.as_float();
    (void)v.as_double();
    (void)v.as_bool();
    (void)v.as_string();
    (void)v.text();
    if (depth > 64) return;
    if (v.is_array()) {
        for (const auto& item : v.items()) ReadEverything(item, depth + 1);
    } else if (v.is_object()) {
        for (const auto& [key, child] : v.node()->items()) ReadEverything(v[key], depth + 1);
    }
}

std::string TreeRoundTrip(std::string_view input) {
    engine::ordered_json tree;
    try {
        tree = engine::json::parse(input, "fuzz.json");
    } catch (const engine::ContentError&) {
        return {};
    }
    const std::string written = tree.dump();
    const engine::ordered_json again = engine::json::parse(written, "fuzz.json");
    if (again != tree) return "the JSON tree changed on a round trip: " + Quote(written);
    return {};
}

}  // namespace

std::string Base64(std::string_view input) {
    // Any bytes encode, and decode to themselves.
    const std::string encoded = engine::base64::encode(input);
    const std::optional<std::string> back = engine::base64::decode(encoded);
    if (!back || *back != input) return "encode then decode lost bytes of " + Quote(input);
    // Text the decoder accepts encodes to the same canonical text (less the whitespace it forgives).
    if (const std::optional<std::string> decoded = engine::base64::decode(input)) {
        const std::string reencoded = engine::base64::encode(*decoded);
        const std::optional<std::string> again = engine::base64::decode(reencoded);
        if (!again || *again != *decoded) return "decode, encode, decode changed " + Quote(input);
    }
    return {};
}

std::string Profile(std::string_view input) {
    // The file as the game writes it: Base64 of the JSON.
    const std::string file = GlobalDefine::Base64Encode(input);
    const std::optional<std::string> json = GlobalDefine::TryBase64Decode(file);
    if (!json || *json != input) return "the Base64 layer of p.abx lost bytes";
    PlayerProfile first;
    if (!PlayerProfile::FromJson(*json, first)) return {};
    const std::string written = first.ToJson();
    PlayerProfile again;
    if (!PlayerProfile::FromJson(written, again)) return "p.abx: its own output does not read back: " + Quote(written);
    const std::string rewritten = again.ToJson();
    if (rewritten != written) return "p.abx: changed on the second round trip: " + Quote(written) + " then " + Quote(rewritten);
    return {};
}

std::string DailyMissions(std::string_view input) { return SavedConfigRoundTrip<GameFeatures::DailyMissionConfig>(input, "dm.abx"); }

std::string Roulette(std::string_view input) { return SavedConfigRoundTrip<GameFeatures::RouletteConfig>(input, "lr.abx"); }

std::string Preferences(std::string_view input) {
    // Through a real folder: the store reads and writes only files.
    static engine::TempDir dir("pl-fuzz-prefs");
    engine::Storage storage(dir.path());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path(), ec)) std::filesystem::remove(entry.path(), ec);
    if (!storage.write("prefs.json", input)) return "could not write the input";

    engine::Preferences first(storage);
    if (!first.damaged_copy().empty()) {
        if (!storage.exists(first.damaged_copy())) return "a damaged prefs.json was reported kept aside but is gone";
        return {};
    }
    // Any change writes the whole store; adding and removing a key leaves what was read.
    const std::string probe = "pl.fuzz.probe";
    const bool had = first.has_key(probe);
    first.set_int(probe, 1);
    if (!had) first.delete_key(probe);
    const std::optional<std::string> written = storage.read("prefs.json");
    if (!written) return "the store wrote nothing";

    engine::Preferences again(storage);
    if (!again.damaged_copy().empty()) return "prefs.json written by the store reads as damaged: " + Quote(*written);
    again.set_int(probe, 1);
    if (!had) again.delete_key(probe);
    const std::optional<std::string> rewritten = storage.read("prefs.json");
    if (!rewritten || *rewritten != *written) return "prefs.json changed on the second round trip: " + Quote(*written);
    return {};
}

std::string Replay(std::string_view input) {
    ReplayFile first;
    try {
        first = ReplayFile::Parse(input, "fuzz.replay");
    } catch (const engine::ContentError&) {
        return {};
    }
    const std::string written = first.ToJson();
    ReplayFile again;
    try {
        again = ReplayFile::Parse(written, "fuzz.replay");
    } catch (const engine::ContentError& e) {
        return std::string("a replay's own output is refused: ") + e.what();
    }
    if (again.ToJson() != written) return "the replay changed on the second round trip: " + Quote(written);
    // What the reader took in is what it writes out: a value the reader bent on the way in (a
    // number cut to fit) would replay another battle than the one recorded.
    const engine::ordered_json in = engine::ordered_json::parse(input);
    const engine::ordered_json out = engine::ordered_json::parse(written);
    for (const char* key : {"stage", "seed", "canvas", "frames"}) {
        if (in[key] != out[key])
            return std::string("the replay's \"") + key + "\" was changed by reading: " + in[key].dump() + " became " + out[key].dump();
    }
    return {};
}

std::string Content(std::string_view input) {
    if (std::string failure = TreeRoundTrip(input); !failure.empty()) return failure;
    try {
        std::vector<ContentFault> faults;
        const ConfigNode root = ConfigNode::Parse(input, "fuzz.json", &faults);
        // The game's table readers, each handed the document or its first element as they are at
        // start-up; their rule is that bad values are faults and the game goes on.
        TroopConfig troop;
        troop.SetupDictionary(root);
        BattleConfig stage;
        stage.InitBattleConfig(root);
        FormConfig form;
        form.Init(root);
        for (const ConfigNode& item : root["Battles"].Items()) {
            BattleConfig each;
            each.InitBattleConfig(item);
        }
        for (const ConfigNode& item : root["Forms"].Items()) {
            FormConfig each;
            each.Init(item);
        }
        (void)GameFeatures::RewardPathSystem::Parse(input, "fuzz.json", &faults);
        const engine::json::Document doc = engine::json::Document::parse(input, "fuzz.json", engine::json::OnWrongType::Collect);
        ReadEverything(doc.root(), 0);
    } catch (const engine::ContentError&) {
        // A syntax error: the file is damaged, named, and refused.
    }
    return {};
}

std::string Scenes(std::string_view input) {
    if (std::string failure = TreeRoundTrip(input); !failure.empty()) return failure;
    try {
        GamePlaySceneLayout layout = GamePlaySceneLayout::Parse(input, "fuzz.json");
        layout.ParseSpawners(input, "fuzz.json");
    } catch (const engine::ContentError&) {}
    try {
        GamePlaySceneLayout layout;
        layout.ParseSpawners(input, "fuzz.json");
    } catch (const engine::ContentError&) {}
    try {
        (void)MainGameSceneLayout::Parse(input, "fuzz.json");
    } catch (const engine::ContentError&) {}
    try {
        (void)engine::anim::Controller::parse(input, "fuzz.json");
    } catch (const engine::ContentError&) {}
    try {
        // "extends" names another model; the fuzzer's one knows no others.
        const engine::render::ModelSource none = [](std::string_view path) -> std::string {
            throw engine::render::ModelError(std::string(path) + ".json: model file not found");
        };
        (void)engine::render::parse_model(input, "Models/Fuzz", none);
    } catch (const engine::render::ModelError&) {}
    return {};
}

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"base64", &Base64},     {"profile", &Profile},         {"daily_missions", &DailyMissions},
        {"roulette", &Roulette}, {"preferences", &Preferences}, {"replay", &Replay},
        {"content", &Content},   {"scenes", &Scenes},
    };
    return targets;
}

}  // namespace fuzzcheck
