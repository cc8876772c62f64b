/*
 * Stores a recorded battle as JSON text and reads it back, together with the save files the battle
 * started from. ToJson and Parse are two halves of one format: events are short arrays whose
 * meaning lies in their position, so a change to one half needs the same change in the other.
 * Parse checks each value before narrowing it and throws an error naming the file and the key, so
 * a caller gets a complete replay or none. Load and Save add the disk access, while
 * SnapshotDataDir and RestoreDataDir move the save files between a folder and the replay.
 */
#include "game/sim/ReplayFile.h"

#include "engine/io/Json.h"
#include "engine/io/Storage.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace {

using nlohmann::ordered_json;
namespace js = engine::json;

// These words are the ones Parse accepts, so a new event type has to be added in both places. The
// last return serves only a value outside the enum.
const char* TypeName(engine::PointerEvent::Type t) {
    switch (t) {
        case engine::PointerEvent::Type::Down:
            return "down";
        case engine::PointerEvent::Type::Move:
            return "move";
        case engine::PointerEvent::Type::Up:
            return "up";
    }
    return "move";
}

// Reads a required member of the right kind, or throws naming the file and the key.
const ordered_json& Need(const ordered_json& obj, const char* key, const std::string& path, const std::string& file,
                         bool (ordered_json::*is)() const noexcept, const char* what) {
    // The kind test is passed in as a member function of the JSON class, so one helper serves
    // every type. The result refers into obj and is valid only as long as obj is.
    auto it = obj.find(key);
    if (it == obj.end()) throw engine::ContentError(file, path + key, "missing");
    if (!((*it).*is)()) throw engine::ContentError(file, path + key, std::string("must be ") + what);
    return *it;
}

// A whole number in [lo, hi], or throws: read straight into an int, a value past it would wrap.
std::int64_t InRange(const ordered_json& v, std::int64_t lo, std::int64_t hi, const std::string& file, const std::string& key,
                     const std::string& what) {
    // The unsigned test comes first because a huge value wraps when read as signed:
    // 18446744073709551615 would become -1, which the key code range would let through. The cast
    // of hi needs it to be zero or more. A number written as 3.0 is a float and is refused.
    if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) ||
        v.get<std::int64_t>() < lo || v.get<std::int64_t>() > hi)
        throw engine::ContentError(file, key, "must be " + what);
    return v.get<std::int64_t>();
}

// A position as the float the input sees; one past a float would be written back as null.
float FiniteFloat(const ordered_json& v, const std::string& file, const std::string& key) {
    const float f = js::to_float(v.get<double>());
    // Tested after narrowing because 1e300 is a finite double, yet lies far beyond the largest
    // float, about 3.4e38.
    if (!std::isfinite(f)) throw engine::ContentError(file, key, "a position must be a finite number");
    return f;
}

}  // namespace

bool ReplayFile::IsPlainFileName(std::string_view name) {
    // Refusing a leading dot rules out "." and "..", and the character list below leaves out
    // slashes and colons, so an accepted name cannot lead to another folder.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    // The cast matters: isalnum is undefined for the negative values a plain char can hold.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

std::string ReplayFile::ToJson() const {
    ordered_json j;
    j["format"] = FORMAT;
    j["version"] = VERSION;
    j["stage"] = stage;
    j["seed"] = seed;
    j["canvas"] = {width, height};
    j["fixed_step"] = fixed_step;
    j["frames"] = frames;
    // Created as an object up front, so a replay without files writes {}, which Parse accepts, and
    // not null, which it refuses.
    j["files"] = ordered_json::object();
    for (const auto& [name, text] : files) j["files"][name] = text;
    j["ads"] = ads;
    ordered_json ps = ordered_json::array();
    // The order is frame, type, x, y, finger, the same positions Parse reads as p[0] to p[4].
    for (const auto& p : pointers)
        ps.push_back({p.frame, TypeName(p.ev.type), js::from_float(p.ev.position.x), js::from_float(p.ev.position.y), p.ev.finger});
    j["pointers"] = std::move(ps);
    ordered_json ks = ordered_json::array();
    for (const auto& k : keys) ks.push_back({k.frame, k.ev.key, k.ev.down});
    j["keys"] = std::move(ks);
    ordered_json rs = ordered_json::array();
    for (const auto& r : resizes) rs.push_back({r.frame, r.width, r.height});
    j["resizes"] = std::move(rs);
    // The dump throws if a string is not valid UTF-8, and that includes the text of the carried
    // files.
    return j.dump(1) + "\n";
}

ReplayFile ReplayFile::Parse(std::string_view text, const std::string& file) {
    const ordered_json j = js::parse(text, file);
    if (!j.is_object()) throw engine::ContentError(file, "", "a replay is one JSON object");
    ReplayFile r;
    // Format and version are checked before the rest, so a file of another kind or version is
    // reported as such and not as one with a missing key.
    const auto& fmt = Need(j, "format", "", file, &ordered_json::is_string, "a string");
    if (fmt.get<std::string>() != FORMAT) throw engine::ContentError(file, "format", "not a Portal Legions replay");
    const auto& ver = Need(j, "version", "", file, &ordered_json::is_number_integer, "an integer");
    if (ver.get<int>() != VERSION)
        throw engine::ContentError(
            file, "version",
            "version " + std::to_string(ver.get<int>()) + " is not supported (this build reads " + std::to_string(VERSION) + ")");
    r.stage = static_cast<int>(InRange(Need(j, "stage", "", file, &ordered_json::is_number, "a number"), 1, MAX_STAGE, file, "stage",
                                       "a stage id from 1 to " + std::to_string(MAX_STAGE)));
    // Kept apart from InRange, whose signed result could not hold the upper half of the 64-bit
    // seeds. Negative and fractional seeds fail the unsigned test.
    r.seed = Need(j, "seed", "", file, &ordered_json::is_number_unsigned, "a whole number").get<std::uint64_t>();
    const auto& canvas = Need(j, "canvas", "", file, &ordered_json::is_array, "[width, height]");
    if (canvas.size() != 2 || !canvas[0].is_number_integer() || !canvas[1].is_number_integer())
        throw engine::ContentError(file, "canvas", "must be [width, height] in whole pixels");
    r.width = static_cast<int>(InRange(canvas[0], 64, 8192, file, "canvas", "64 to 8192 pixels a side"));
    r.height = static_cast<int>(InRange(canvas[1], 64, 8192, file, "canvas", "64 to 8192 pixels a side"));
    r.fixed_step = Need(j, "fixed_step", "", file, &ordered_json::is_number, "a number").get<double>();
    if (!(r.fixed_step >= MIN_FIXED_STEP && r.fixed_step < 1.0))
        throw engine::ContentError(file, "fixed_step", "must be from 1/1000 s to 1 s");
    // The replay runs this many frames: a number from a damaged or hostile file would never end.
    const auto maxFrames = static_cast<std::int64_t>(MAX_SECONDS / r.fixed_step);
    r.frames = InRange(Need(j, "frames", "", file, &ordered_json::is_number, "a number"), 0, maxFrames, file, "frames",
                       "a whole number of frames from 0 to " + std::to_string(maxFrames) + " (" +
                           std::to_string(static_cast<int>(MAX_SECONDS / 3600.0)) + " hours)");
    // This section may be absent, as may ads, keys and resizes; the matching member then stays
    // empty. The pointers are required, even if the list is empty.
    if (auto it = j.find("files"); it != j.end()) {
        if (!it->is_object()) throw engine::ContentError(file, "files", "must be an object of file name to text");
        for (const auto& [name, v] : it->items()) {
            // The key becomes a file name when the data folder is restored, so it is checked
            // before it is stored.
            if (!IsPlainFileName(name)) throw engine::ContentError(file, "files." + name, "not a plain file name");
            if (!v.is_string()) throw engine::ContentError(file, "files." + name, "must be text");
            r.files[name] = v.get<std::string>();
        }
    }
    if (auto it = j.find("ads"); it != j.end()) {
        if (!it->is_array()) throw engine::ContentError(file, "ads", "must be a list");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& a = (*it)[i];
            const std::string key = "ads[" + std::to_string(i) + "]";
            // Whoever uses the list can count on these three words, in the file's order.
            if (!a.is_string() || (a != "watched" && a != "skipped" && a != "not_ready"))
                throw engine::ContentError(file, key, "must be \"watched\", \"skipped\" or \"not_ready\"");
            r.ads.push_back(a.get<std::string>());
        }
    }
    const auto& ps = Need(j, "pointers", "", file, &ordered_json::is_array, "a list");
    std::int64_t last = 0;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const auto& p = ps[i];
        const std::string key = "pointers[" + std::to_string(i) + "]";
        // The size is tested before any element is read, because indexing a constant JSON array
        // past its end is undefined.
        if (!p.is_array() || p.size() != 5 || !p[0].is_number_integer() || !p[1].is_string() || !p[2].is_number() || !p[3].is_number() ||
            !p[4].is_number_integer())
            throw engine::ContentError(file, key, "must be [frame, \"down\"|\"move\"|\"up\", x, y, finger]");
        Pointer ev;
        ev.frame = InRange(p[0], 0, maxFrames, file, key, "[frame, ...] with a frame from 0 to " + std::to_string(maxFrames));
        // Equal frames are allowed, since several events can fall on one frame: 5, 5, 7 passes,
        // while 5, 4 throws at the second entry.
        if (ev.frame < last) throw engine::ContentError(file, key, "frames must not go back");
        last = ev.frame;
        const std::string t = p[1].get<std::string>();
        if (t == "down")
            ev.ev.type = engine::PointerEvent::Type::Down;
        else if (t == "up")
            ev.ev.type = engine::PointerEvent::Type::Up;
        else if (t == "move")
            ev.ev.type = engine::PointerEvent::Type::Move;
        else
            throw engine::ContentError(file, key, "unknown event \"" + t + "\"");
        ev.ev.position = {FiniteFloat(p[2], file, key), FiniteFloat(p[3], file, key)};
        ev.ev.finger = static_cast<int>(InRange(p[4], 0, 63, file, key, "[..., finger] with a finger from 0 to 63"));
        r.pointers.push_back(ev);
    }
    if (auto it = j.find("keys"); it != j.end()) {
        if (!it->is_array()) throw engine::ContentError(file, "keys", "must be a list");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& k = (*it)[i];
            const std::string key = "keys[" + std::to_string(i) + "]";
            const char* what = "[frame, key, down] with a frame in range and a 32-bit key";
            // The third element must be a real true or false; 0 and 1 are refused.
            if (!k.is_array() || k.size() != 3 || !k[2].is_boolean()) throw engine::ContentError(file, key, what);
            const std::int64_t frame = InRange(k[0], 0, maxFrames, file, key, what);
            // Any 32-bit code is accepted, negative ones included, so the cast to int keeps the
            // value.
            const auto code = static_cast<int>(
                InRange(k[1], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), file, key, what));
            r.keys.push_back({frame, {code, k[2].get<bool>()}});
        }
    }
    if (auto it = j.find("resizes"); it != j.end()) {
        if (!it->is_array()) throw engine::ContentError(file, "resizes", "must be a list");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& s = (*it)[i];
            const std::string key = "resizes[" + std::to_string(i) + "]";
            if (!s.is_array() || s.size() != 3) throw engine::ContentError(file, key, "must be [frame, width, height]");
            const char* what = "[frame, width, height] with a frame in range and 64 to 8192 pixels a side";
            const std::int64_t frame = InRange(s[0], 0, maxFrames, file, key, what);
            // The limits match those of the canvas, so a resize cannot bring in a size the
            // starting canvas could not have.
            const auto w = static_cast<int>(InRange(s[1], 64, 8192, file, key, what));
            const auto h = static_cast<int>(InRange(s[2], 64, 8192, file, key, what));
            r.resizes.push_back({frame, w, h});
        }
    }
    return r;
}

ReplayFile ReplayFile::Load(const std::filesystem::path& path) {
    // Opened as binary so that line endings reach the parser unchanged on every platform. The path
    // also serves as the file name in Parse's errors.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw engine::ContentError(path.string(), "", "cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return Parse(s.str(), path.string());
}

void ReplayFile::Save(const std::filesystem::path& path) const {
    // A bare name has no parent path, so "run.json" is written to "." while "out/run.json" goes to
    // "out".
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    engine::Storage out(dir);
    if (!out.write(path.filename().string(), ToJson())) throw std::runtime_error(path.string() + ": the replay could not be written");
}

void ReplayFile::SnapshotDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    // With the error code overload, a folder that cannot be opened yields no entries instead of an
    // exception, and the replay then carries no files. Entries already in the member stay unless a
    // file of the same name replaces them.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // The save files and preferences; logs and backups are not the battle's input.
        const bool save = name == "prefs.json" || (name.size() > 4 && name.substr(name.size() - 4) == ".abx");
        // Names that are not plain are left out here because Parse would reject the whole replay
        // over one of them.
        if (!save || !entry.is_regular_file() || !IsPlainFileName(name)) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        files[name] = s.str();
    }
}

void ReplayFile::RestoreDataDir(const std::filesystem::path& dir) const {
    // Only the carried names are written; other files in the folder stay as they are. The first
    // failed write throws, and the files written before it remain.
    engine::Storage out(dir);
    for (const auto& [name, text] : files)
        if (IsPlainFileName(name) && !out.write(name, text)) throw std::runtime_error((dir / name).string() + ": could not be written");
}
