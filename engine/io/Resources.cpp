/*
 * Turns slash-separated resource paths into files below one content folder and reads them. Lookups
 * go through file_path(), which checks the path and extension as text before joining them to
 * content_root(); bytes() then loads the file, and text() and json() build on it. The folder is
 * worked out again on each call from process-wide settings behind one mutex, so a new root affects
 * the next lookup.
 */
#include "engine/io/Resources.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace engine::resources {
namespace fs = std::filesystem;

namespace {
// An empty path in either field means it was not set.
struct Roots {
    std::mutex mutex;
    fs::path override;
    fs::path fallback;
};
Roots& roots() {
    static Roots r;
    return r;
}

const char* path_problem(std::string_view path) {
    if (path.empty()) return "the resource path is empty";
    if (path.front() == '/') return "absolute paths are not allowed";
    if (path.find('\\') != std::string_view::npos) return "backslashes are not allowed";
    if (path.find('\0') != std::string_view::npos) return "NUL characters are not allowed";
    std::size_t start = 0;
    // The <= matters for a trailing slash: "a/" has size 2, start becomes 2, and the last, empty
    // part is still seen and refused.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty()) return "empty path parts are not allowed";
        if (part == "." || part == "..") return "'.' and '..' are not allowed";
        start = end + 1;
    }
    return nullptr;
}

bool plain_extension(std::string_view ext) {
    if (ext.empty()) return false;
    for (char c : ext) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}
}  // namespace

// The base is built before the members, so the message reads path and file before they are moved
// from.
ResourceError::ResourceError(std::string path, fs::path file, const std::string& reason)
    : std::runtime_error("resource '" + path + "'" + (file.empty() ? "" : " (" + file.string() + ")") + ": " + reason),
      mPath(std::move(path)),
      mFile(std::move(file)) {}

fs::path content_root() {
    Roots& r = roots();
    std::lock_guard lock(r.mutex);
    if (!r.override.empty()) return r.override;
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("PL_CONTENT_DIR"); env && *env) return fs::path(env);
    if (!r.fallback.empty()) return r.fallback;
    return fs::path("content");
}

void set_content_root(fs::path root) {
    Roots& r = roots();
    std::lock_guard lock(r.mutex);
    r.override = std::move(root);
}

void set_default_content_root(fs::path root) {
    Roots& r = roots();
    std::lock_guard lock(r.mutex);
    r.fallback = std::move(root);
}

fs::path file_path(std::string_view path, std::string_view ext) {
    if (const char* problem = path_problem(path)) throw ResourceError(std::string(path), {}, problem);
    if (!plain_extension(ext)) {
        throw ResourceError(std::string(path), {}, "the extension '" + std::string(ext) + "' is not a plain word");
    }
    // The extension is appended, not replaced, so "a.b" with "json" gives "a.b.json".
    return content_root() / (std::string(path) + "." + std::string(ext));
}

std::string bytes(std::string_view path, std::string_view ext) {
    const fs::path file = file_path(path, ext);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        throw ResourceError(std::string(path), file, "missing (content folder " + content_root().string() + ")");
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream os;
    // An empty file sets the fail bit on os, not on in, so it yields an empty string rather than
    // an error.
    if (in) os << in.rdbuf();
    if (!in || in.bad()) throw ResourceError(std::string(path), file, "cannot be read");
    return std::move(os).str();
}

std::string text(std::string_view path) { return bytes(path, "json"); }

bool exists(std::string_view path, std::string_view ext) {
    std::error_code ec;
    // A malformed path or extension still throws ResourceError here instead of giving false.
    return fs::is_regular_file(file_path(path, ext), ec);
}

json::Document json(std::string_view path, json::OnWrongType mode) {
    return json::Document::parse(text(path), std::string(path) + ".json", mode);
}

}  // namespace engine::resources
