#include "engine/core/Log.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine::log {
namespace {
struct Sink {
    std::mutex mutex;  // the services' start-up continuation may log from its own thread
    std::ofstream file;
    std::filesystem::path path;
    std::uintmax_t size = 0;  // bytes in the file now
    std::uintmax_t cap = kMaxFileBytes;
    bool toStderr = true;
    Level stderrLevel = Level::Info;
};
Sink& sink() {
    static Sink s;
    return s;
}
const char* label(Level l) {
    switch (l) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "?";
}
// The full file becomes "<file>.1" (the one before it goes) and a new file starts: a game left
// running, or one that logs a fault every frame, must not fill the player's disk.
void rotate(Sink& s) {
    s.file.close();
    std::error_code ec;
    std::filesystem::rename(s.path, std::filesystem::path(s.path.string() + ".1"), ec);
    // When it cannot be renamed the lines go on into the same file (they are worth more than the
    // cap), and the next try comes a cap's worth of lines later.
    s.file.open(s.path, ec ? std::ios::app : std::ios::trunc);
    s.size = 0;
}
}  // namespace

void write(Level level, std::string_view message) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    if (s.toStderr && level >= s.stderrLevel) {
        std::cerr << "[" << label(level) << "] " << message << '\n';
    }
    if (s.file.is_open()) {
        const std::string line = std::string("[") + label(level) + "] " + std::string(message) + '\n';
        if (s.size > 0 && s.size + line.size() > s.cap) rotate(s);
        s.file << line;
        s.file.flush();
        s.size += line.size();
    }
}

void set_file(const std::filesystem::path& path) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    s.file.close();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    s.path = path;
    s.file.open(path, std::ios::app);
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    s.size = ec ? 0 : size;
    if (s.file.is_open() && s.size >= s.cap) rotate(s);
}

void set_max_file_bytes(std::uintmax_t bytes) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    s.cap = bytes;
}

void close_file() {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

void set_stderr_enabled(bool enabled) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

void set_stderr_level(Level level) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = level;
}

}  // namespace engine::log
