#include "engine/io/TempDir.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {
namespace fs = std::filesystem;

TempDirError::TempDirError(fs::path parent, const std::string& reason)
    : std::runtime_error("cannot make a temporary folder in " + parent.string() + ": " + reason), mParent(std::move(parent)) {}

namespace {
// The folder temp_directory_path() looks at, in its order, for the message when that is no folder
// (its error does not always carry the path).
fs::path system_temp_folder() {
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "/tmp";
}
}  // namespace

TempDir::TempDir(std::string_view prefix, const fs::path& parent) {
    fs::path where = parent;
    if (where.empty()) {
        std::error_code ec;
        where = fs::temp_directory_path(ec);
        if (ec) throw TempDirError(system_temp_folder(), ec.message());
    }
    std::string tmpl = (where / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw TempDirError(where, std::strerror(errno));
    mPath = std::move(tmpl);
}

TempDir::~TempDir() { remove(); }

TempDir::TempDir(TempDir&& other) noexcept : mPath(std::exchange(other.mPath, {})) {}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
    if (this != &other) {
        remove();
        mPath = std::exchange(other.mPath, {});
    }
    return *this;
}

fs::path TempDir::release() { return std::exchange(mPath, {}); }

void TempDir::remove() noexcept {
    if (mPath.empty()) return;
    // Clean-up runs in destructors, often while an error is on its way out: a folder that cannot
    // be removed is left rather than turned into a second error.
    std::error_code ec;
    fs::remove_all(mPath, ec);
    mPath.clear();
}

}  // namespace engine
