#pragma once
// Plain-text debug lines: to stderr, and to a log file once the data folder is known.
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

void write(Level level, std::string_view message);

// Opens (appends to) the log file; until then lines only go to stderr.
// A file past the cap (kMaxFileBytes unless set) is renamed to "<file>.1", replacing the older
// one, and a new file begins: at most twice the cap is ever kept.
void set_file(const std::filesystem::path& path);
inline constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
void set_max_file_bytes(std::uintmax_t bytes);
void close_file();
// Tests and benchmarks silence stderr; the file, if any, still gets every line.
void set_stderr_enabled(bool enabled);
// Lowest level written to stderr (the file takes everything).
void set_stderr_level(Level level);

namespace detail {
template <class... A>
std::string cat(A&&... a) {
    std::ostringstream os;
    (os << ... << a);
    return os.str();
}
}  // namespace detail

template <class... A>
void debug(A&&... a) {
    write(Level::Debug, detail::cat(std::forward<A>(a)...));
}
template <class... A>
void info(A&&... a) {
    write(Level::Info, detail::cat(std::forward<A>(a)...));
}
template <class... A>
void warn(A&&... a) {
    write(Level::Warning, detail::cat(std::forward<A>(a)...));
}
template <class... A>
void error(A&&... a) {
    write(Level::Error, detail::cat(std::forward<A>(a)...));
}

}  // namespace engine::log
