#pragma once
// A scratch folder that cleans up after itself: a fresh, empty folder with a unique name, removed
// with everything in it when the object goes. Headless runs (simulations, the benchmarks, the
// tests) play in one so that a player's own saves are never touched and nothing is left behind,
// also when the run ends early through an error.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// The folder could not be made. Names the parent folder it was to be made in and the reason.
class TempDirError : public std::runtime_error {
public:
    TempDirError(std::filesystem::path parent, const std::string& reason);
    const std::filesystem::path& parent() const { return mParent; }

private:
    std::filesystem::path mParent;
};

class TempDir {
public:
    // Makes "<parent>/<prefix>-XXXXXX" (the Xs replaced by a unique suffix), readable and writable
    // by this user only. An empty parent is the system's temporary folder ($TMPDIR, else /tmp).
    // Throws TempDirError when the folder cannot be made.
    explicit TempDir(std::string_view prefix, const std::filesystem::path& parent = {});
    ~TempDir();

    TempDir(TempDir&& other) noexcept;
    TempDir& operator=(TempDir&& other) noexcept;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty after release() or a move.
    const std::filesystem::path& path() const { return mPath; }

    // Gives the folder up: it stays on disk and the caller removes it. For an owner whose own
    // lifetime already ends with removing the folder.
    std::filesystem::path release();

private:
    void remove() noexcept;

    std::filesystem::path mPath;
};

}  // namespace engine
