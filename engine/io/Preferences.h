#pragma once
// The key-value preference store: named 32-bit ints, floats and strings kept in one file of the data
// folder and written, atomically, on every set. A key holds one value of one type; reading it as
// another type gives the caller's default, and setting it with another type replaces it.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

#include "engine/io/Storage.h"

namespace engine {

class Preferences {
public:
    static constexpr std::string_view kDefaultFile = "prefs.json";

    // Loads the file at once. A sound file is kept as "<file>.bak" too (when it differs). A damaged
    // file (not JSON, or not the store's shape) is moved aside and reported once in the log; a
    // damaged or missing file is then restored from a sound backup, else the store starts empty.
    // The game never stops for it.
    explicit Preferences(Storage& storage, std::string fileName = std::string(kDefaultFile));

    std::int32_t get_int(std::string_view key, std::int32_t def = 0) const;
    float get_float(std::string_view key, float def = 0.0f) const;
    std::string get_string(std::string_view key, std::string def = {}) const;

    void set_int(std::string_view key, std::int32_t value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string value);

    bool has_key(std::string_view key) const;
    void delete_key(std::string_view key);
    void delete_all();

    // Reads the file again, dropping what is in memory (after the data folder moved).
    void reload();

    // The name the damaged file was moved to by the last load, or "" when the file was sound.
    const std::string& damaged_copy() const { return mDamagedCopy; }
    // True when the last load took the values from the backup.
    bool restored_from_backup() const { return mRestored; }
    std::string backup_file() const;

private:
    using Entry = std::variant<std::int32_t, float, std::string>;
    void load_locked();
    void save_locked() const;

    Storage& mStorage;
    std::string mFile;
    mutable std::mutex mMutex;  // the services' start-up continuation may set defaults off the main thread
    std::map<std::string, Entry, std::less<>> mEntries;
    std::string mDamagedCopy;
    bool mRestored = false;
};

// The process-wide store, kept in storage(). reload() it after storage() is re-pointed, or use
// set_data_dir(), which does both.
Preferences& prefs();

// Points the process at a data folder: storage() moves there and prefs() reloads from it.
void set_data_dir(const std::filesystem::path& root);

}  // namespace engine
