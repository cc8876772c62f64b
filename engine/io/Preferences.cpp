#include "engine/io/Preferences.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/io/Json.h"

namespace engine {

// File layout, one object per type so a key's type survives a round trip exactly:
//   {"version":1,"ints":{"FirstOpen":1},"floats":{"SoundVolume":0.5},"strings":{"IdleRewardTime":"null"}}
namespace {
constexpr int kVersion = 1;

// Returns "" when the tree has the store's shape, else what is wrong with it.
std::string shape_problem(const ordered_json& j) {
    if (!j.is_object()) return "the top level is not an object";
    for (const char* section : {"ints", "floats", "strings"}) {
        const auto it = j.find(section);
        if (it == j.end()) continue;
        if (!it->is_object()) return std::string("\"") + section + "\" is not an object";
        for (const auto& [key, v] : it->items()) {
            const std::string where = std::string("\"") + section + "\".\"" + key + "\"";
            if (section[0] == 'i') {
                const bool fits = (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::uint64_t(INT32_MAX)) ||
                                  (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= INT32_MIN &&
                                   v.get<std::int64_t>() <= INT32_MAX);
                if (!fits) return where + " is not a 32-bit integer";
            } else if (section[0] == 'f') {
                // NaN and infinityes are written as null, and so read back as null.
                if (!v.is_number() && !v.is_null()) return where + " is not a number";
            } else if (!v.is_string()) {
                return where + " is not a string";
            }
        }
    }
    return {};
}
}  // namespace

Preferences::Preferences(Storage& storage, std::string fileName) : mStorage(storage), mFile(std::move(fileName)) {
    std::lock_guard lock(mMutex);
    load_locked();
}

void Preferences::reload() {
    std::lock_guard lock(mMutex);
    load_locked();
}

namespace {
// The tree of text when it is a sound store, else nullopt with what is wrong in *problem.
std::optional<ordered_json> sound(const std::string& text, std::string* problem) {
    std::optional<ordered_json> parsed = json::try_parse(text, problem);
    if (!parsed) return std::nullopt;
    *problem = shape_problem(*parsed);
    if (!problem->empty()) return std::nullopt;
    return parsed;
}
}  // namespace

std::string Preferences::backup_file() const { return mFile + ".bak"; }

void Preferences::load_locked() {
    mEntries.clear();
    mDamagedCopy.clear();
    mRestored = false;
    const auto text = mStorage.read(mFile);
    const auto backup = mStorage.read(backup_file());
    std::string problem;
    std::optional<ordered_json> j = text ? sound(*text, &problem) : std::nullopt;
    if (text && j) {
        // A sound file becomes the backup, once a start, so a file damaged later (or lost) comes
        // back as it was at this start instead of as empty preferences.
        if (backup != text) mStorage.write(backup_file(), *text);
    } else {
        if (!text && !backup) return;  // first run
        if (text) {
            const auto aside = mStorage.move_aside(mFile);
            mDamagedCopy = aside.value_or("");
            log::warn("preferences: ", mStorage.path(mFile).string(), " is damaged (", problem, "); ",
                      aside ? "kept it as " + *aside : std::string("could not move it aside"));
        }
        std::string backupProblem;
        if (backup) j = sound(*backup, &backupProblem);
        if (!j) {
            if (backup) log::warn("preferences: the backup ", backup_file(), " is damaged too (", backupProblem, ")");
            log::warn("preferences: started with empty preferences");
            return;
        }
        log::warn("preferences: ", text ? "damaged" : "missing", "; restored from ", backup_file());
        mRestored = true;
        mStorage.write(mFile, *backup);
    }
    if (const auto it = j->find("ints"); it != j->end()) {
        for (const auto& [key, v] : it->items()) mEntries[key] = static_cast<std::int32_t>(v.get<std::int64_t>());
    }
    if (const auto it = j->find("floats"); it != j->end()) {
        for (const auto& [key, v] : it->items()) {
            mEntries[key] = v.is_null() ? std::numeric_limits<float>::quiet_NaN() : json::to_float(v.get<double>());
        }
    }
    if (const auto it = j->find("strings"); it != j->end()) {
        for (const auto& [key, v] : it->items()) mEntries[key] = v.get<std::string>();
    }
}

void Preferences::save_locked() const {
    ordered_json j = ordered_json::object();
    j["version"] = kVersion;
    j["ints"] = ordered_json::object();
    j["floats"] = ordered_json::object();
    j["strings"] = ordered_json::object();
    for (const auto& [key, entry] : mEntries) {
        if (const auto* i = std::get_if<std::int32_t>(&entry))
            j["ints"][key] = *i;
        else if (const auto* f = std::get_if<float>(&entry))
            j["floats"][key] = json::from_float(*f);
        else
            j["strings"][key] = std::get<std::string>(entry);
    }
    // A failed write is logged by the storage; the value stays in memory for this run.
    mStorage.write(mFile, j.dump(1, '\t', false, ordered_json::error_handler_t::replace) + "\n");
}

std::int32_t Preferences::get_int(std::string_view key, std::int32_t def) const {
    std::lock_guard lock(mMutex);
    const auto it = mEntries.find(key);
    if (it == mEntries.end()) return def;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : def;
}

float Preferences::get_float(std::string_view key, float def) const {
    std::lock_guard lock(mMutex);
    const auto it = mEntries.find(key);
    if (it == mEntries.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Preferences::get_string(std::string_view key, std::string def) const {
    std::lock_guard lock(mMutex);
    const auto it = mEntries.find(key);
    if (it == mEntries.end()) return def;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void Preferences::set_int(std::string_view key, std::int32_t value) {
    std::lock_guard lock(mMutex);
    mEntries.insert_or_assign(std::string(key), value);
    save_locked();
}

void Preferences::set_float(std::string_view key, float value) {
    std::lock_guard lock(mMutex);
    mEntries.insert_or_assign(std::string(key), value);
    save_locked();
}

void Preferences::set_string(std::string_view key, std::string value) {
    std::lock_guard lock(mMutex);
    mEntries.insert_or_assign(std::string(key), std::move(value));
    save_locked();
}

bool Preferences::has_key(std::string_view key) const {
    std::lock_guard lock(mMutex);
    return mEntries.find(key) != mEntries.end();
}

void Preferences::delete_key(std::string_view key) {
    std::lock_guard lock(mMutex);
    const auto it = mEntries.find(key);
    if (it == mEntries.end()) return;
    mEntries.erase(it);
    save_locked();
}

void Preferences::delete_all() {
    std::lock_guard lock(mMutex);
    mEntries.clear();
    save_locked();
}

Preferences& prefs() {
    static Preferences p(storage());
    return p;
}

void set_data_dir(const std::filesystem::path& root) {
    storage().set_root(root);
    // Before anything reads the folder: a save killed between write and rename left its
    // temporary file, and nothing else would ever remove it.
    storage().sweep_temporaries();
    prefs().reload();
}

}  // namespace engine
