#include "engine/io/Storage.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

std::atomic<unsigned> Storage::sTempCounter{0};

namespace {

// Returns the reason a name is refused, or nullptr for a safe one. Sub-folders are allowed
// ("services/leaderboard.json"), but every part must be a plain file or folder name.
const char* name_problem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.front() == '/') return "absolute paths are not allowed";
    if (name.find('\\') != std::string_view::npos) return "backslashes are not allowed";
    if (name.find('\0') != std::string_view::npos) return "NUL characters are not allowed";
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty()) return "empty path parts are not allowed";
        if (part == "." || part == "..") return "'.' and '..' are not allowed";
        start = end + 1;
    }
    return nullptr;
}

std::string errno_text(int err) { return std::strerror(err); }

// Makes a rename durable: without syncing the folder, a power cut can forget the new directory entry.
void sync_directory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

StorageError::StorageError(std::string name, const std::string& reason)
    : std::runtime_error("data folder: refused file name '" + name + "': " + reason), mName(std::move(name)) {}

fs::path Storage::default_root() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "portal-legions";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "portal-legions";
    }
    return fs::path("portal-legions-data");
}

Storage::Storage() : mRoot(default_root()) {}
Storage::Storage(fs::path root) : mRoot(std::move(root)) {}

void Storage::set_root(fs::path root) {
    std::lock_guard lock(mMutex);
    mRoot = std::move(root);
    mFailedWrites = 0;
    mFirstFailure.reset();
}

fs::path Storage::root() const {
    std::lock_guard lock(mMutex);
    return mRoot;
}

fs::path Storage::path(std::string_view name) const {
    if (const char* problem = name_problem(name)) throw StorageError(std::string(name), problem);
    return root() / fs::path(std::string(name));
}

std::optional<std::string> Storage::read(std::string_view name) const {
    const fs::path file = path(name);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream os;
    os << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(os).str();
}

bool Storage::exists(std::string_view name) const {
    std::error_code ec;
    return fs::is_regular_file(path(name), ec);
}

bool Storage::write(std::string_view name, std::string_view content) {
    const fs::path target = path(name);
    std::optional<std::size_t> failAfter;
    {
        std::lock_guard lock(mMutex);
        failAfter = mFailAfter;
    }
    const fs::path dir = target.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return failed("cannot create " + dir.string() + " for " + std::string(name) + ": " + ec.message());

    // A unique temporary name per attempt, so two writers (the main thread and the services'
    // continuation) never share one temporary file.
    // (Built with append: GCC 12 at -O3 raises a false -Wrestrict on the "." + string form.)
    std::string tempName = ".";
    tempName.append(target.filename().string())
        .append(".tmp-")
        .append(std::to_string(::getpid()))
        .append("-")
        .append(std::to_string(sTempCounter.fetch_add(1)));
    const fs::path temp = dir / tempName;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return failed("cannot write " + target.string() + ": " + errno_text(errno));

    std::string failure;
    const std::size_t limit = failAfter ? std::min(*failAfter, content.size()) : content.size();
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::write(fd, content.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            failure = errno_text(errno);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (failure.empty() && failAfter) failure = "simulated failure after " + std::to_string(*failAfter) + " bytes";
    if (failure.empty() && ::fsync(fd) != 0) failure = errno_text(errno);
    if (::close(fd) != 0 && failure.empty()) failure = errno_text(errno);
    if (failure.empty() && ::rename(temp.c_str(), target.c_str()) != 0) failure = errno_text(errno);

    if (!failure.empty()) {
        ::unlink(temp.c_str());
        return failed("cannot write " + target.string() + " (the previous file is kept): " + failure);
    }
    sync_directory(dir);
    return true;
}

std::optional<long> Storage::temporary_owner(std::string_view name) {
    // "." name ".tmp-" pid "-" counter, both numbers in decimal.
    if (name.size() < 2 || name.front() != '.') return std::nullopt;
    const std::size_t tmp = name.rfind(".tmp-");
    if (tmp == std::string_view::npos || tmp < 2) return std::nullopt;
    const std::string_view rest = name.substr(tmp + 5);
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size() || dash > 18) return std::nullopt;
    auto digits = [](std::string_view d) { return d.find_first_not_of("0123456789") == std::string_view::npos; };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return std::nullopt;
    const long pid = std::stol(std::string(rest.substr(0, dash)));
    // No writer has id 0, nor one past pid_t (cast down, kill() would ask about a process group).
    if (pid <= 0 || pid > 2147483647L) return std::nullopt;
    return pid;
}

std::size_t Storage::sweep_temporaries() {
    const fs::path top = root();
    std::error_code ec;
    if (!fs::is_directory(top, ec)) return 0;
    std::size_t removed = 0;
    // Our own folders are shallow; a deeper tree (a data folder pointed at something else) is
    // not walked far.
    fs::recursive_directory_iterator it(top, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (it.depth() >= 2) it.disable_recursion_pending();
        if (!it->is_regular_file(ec)) continue;
        const std::optional<long> owner = temporary_owner(it->path().filename().string());
        if (!owner) continue;
        // kill(pid, 0) asks whether the process lives; EPERM means it does, under another user.
        const bool alive = *owner == ::getpid() || ::kill(static_cast<pid_t>(*owner), 0) == 0 || errno == EPERM;
        if (alive) continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
        } else {
            log::warn("data folder: cannot remove the leftover ", it->path().string(), ": ", errno_text(errno));
        }
    }
    if (removed > 0) log::info("data folder: removed ", removed, " temporary file(s) left by an interrupted save");
    return removed;
}

bool Storage::failed(const std::string& what) {
    log::error("data folder: ", what);
    std::lock_guard lock(mMutex);
    ++mFailedWrites;
    if (!mFirstFailure) mFirstFailure = what;
    return false;
}

std::size_t Storage::failed_writes() const {
    std::lock_guard lock(mMutex);
    return mFailedWrites;
}

std::optional<std::string> Storage::first_write_failure() const {
    std::lock_guard lock(mMutex);
    return mFirstFailure;
}

bool Storage::remove(std::string_view name) {
    const fs::path file = path(name);
    if (::unlink(file.c_str()) == 0 || errno == ENOENT) return true;
    log::error("data folder: cannot remove ", file.string(), ": ", errno_text(errno));
    return false;
}

std::optional<std::string> Storage::move_aside(std::string_view name) {
    const fs::path file = path(name);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    for (int n = 1; n < 100000; ++n) {
        const std::string asideName = std::string(name) + ".damaged-" + std::to_string(n);
        const fs::path aside = path(asideName);
        // link() refuses an existing target, so an earlier damaged copy can never be replaced, even
        // by a second process doing the same thing at the same moment.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            ::unlink(file.c_str());
            sync_directory(file.parent_path());
            return asideName;
        }
        if (errno == EEXIST) continue;
        // Folders that refuse hard links (some removable-card file systems): check, then rename.
        if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EMLINK) {
            if (fs::exists(aside, ec)) continue;
            if (::rename(file.c_str(), aside.c_str()) == 0) return asideName;
        }
        log::error("data folder: cannot move ", file.string(), " aside: ", errno_text(errno));
        return std::nullopt;
    }
    log::error("data folder: cannot move ", file.string(), " aside: too many damaged copies");
    return std::nullopt;
}

void Storage::simulate_write_failure_after(std::optional<std::size_t> bytes) {
    std::lock_guard lock(mMutex);
    mFailAfter = bytes;
}

Storage& storage() {
    static Storage s;
    return s;
}

}  // namespace engine
