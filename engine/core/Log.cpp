#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine::log {
namespace {
struct Sink {
    std::mutex mutex;  // the services' start-up continuation may log from its own thread
    std::ofstream file;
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
}  // namespace

void write(Level level, std::string_view message) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    if (s.toStderr && level >= s.stderrLevel) {
        std::cerr << "[" << label(level) << "] " << message << '\n';
    }
    if (s.file.is_open()) {
        s.file << "[" << label(level) << "] " << message << '\n';
        s.file.flush();
    }
}

void set_file(const std::filesystem::path& path) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    s.file.close();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    s.file.open(path, std::ios::app);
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
