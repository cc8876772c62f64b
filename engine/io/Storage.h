#pragma once
// The persistent data folder: save files, preferences, the service logs. Every file is addressed by a
// name relative to the folder, and every write replaces the whole file atomically, so a crash or a
// full disk mid-save leaves the previous save whole instead of a truncated one.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A name that would leave the data folder (absolute, "..", empty parts, backslashes). Names come
// from our own code, but some are built from data ("PortalSave_" style ids, service records), and
// such text must never pick a path outside the folder.
class StorageError : public std::runtime_error {
public:
    StorageError(std::string name, const std::string& reason);
    const std::string& name() const { return mName; }

private:
    std::string mName;
};

class Storage {
public:
    // "$XDG_DATA_HOME/portal-legions", else "$HOME/.local/share/portal-legions", else a relative
    // "portal-legions-data" when neither variable is set (a stripped-down environment).
    static std::filesystem::path default_root();

    Storage();  // at default_root()
    explicit Storage(std::filesystem::path root);

    // Re-points the folder (the --data-dir option, tests). The folder is created on the first write.
    void set_root(std::filesystem::path root);
    std::filesystem::path root() const;

    // Full path of a name inside the folder; throws StorageError for a name that escapes it.
    std::filesystem::path path(std::string_view name) const;

    std::optional<std::string> read(std::string_view name) const;
    bool exists(std::string_view name) const;

    // Writes a temporary file beside the target, flushes it to disk and renames it over the target.
    // Returns false (and logs the file and the reason) when any step fails; the old file is then
    // untouched and the temporary file removed.
    bool write(std::string_view name, std::string_view content);

    // Removes the file; true when it is gone afterwards (also when it never existed).
    bool remove(std::string_view name);

    // Renames a damaged file to "<name>.damaged-<n>" with the first n that is free, never replacing
    // an earlier copy. Returns the new name, or nullopt when the file is missing or cannot be moved.
    std::optional<std::string> move_aside(std::string_view name);

    // Removes the temporary files a write left behind when its process was killed between the
    // write and the rename (".p.abx.tmp-<pid>-<n>", in the folder and its subfolders); a file of a
    // process still running (another instance mid-save) is left alone. Returns how many went.
    std::size_t sweep_temporaries();
    // The temporary name's process id, or nullopt when name is not one of ours.
    static std::optional<long> temporary_owner(std::string_view name);

    // Writes that failed since this folder was set, and what the first one said ("cannot write
    // /x/p.abx: Read-only file system"): a folder that takes no saves loses a whole session's
    // progress, and the player must hear of it rather than find it out at the next start.
    std::size_t failed_writes() const;
    std::optional<std::string> first_write_failure() const;

    // Test seam: every following write stops after this many bytes of the temporary file and fails,
    // as a full disk or a killed process would. nullopt restores normal writes.
    void simulate_write_failure_after(std::optional<std::size_t> bytes);

private:
    mutable std::mutex mMutex;  // guards mRoot, mFailAfter and the failure count; file operations run outside it
    std::filesystem::path mRoot;
    std::optional<std::size_t> mFailAfter;
    std::size_t mFailedWrites = 0;
    std::optional<std::string> mFirstFailure;
    bool failed(const std::string& what);  // counts the failure, logs it, returns false
    static std::atomic<unsigned> sTempCounter;
};

// The process-wide data folder. Point it elsewhere with storage().set_root() (or set_data_dir(),
// which also reloads the preferences kept there).
Storage& storage();

}  // namespace engine
