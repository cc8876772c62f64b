#pragma once
// Today's UTC date and time for daily resets and the idle chest. Game code never reads the wall
// clock itself, so tests can set the date (and a replay keeps its day).
#include <cstdint>
#include <optional>

namespace engine {

struct DateTime {
    int year = 1970, month = 1, day = 1;  // month 1-12, day 1-31
    int hour = 0, minute = 0, second = 0;
    int day_of_year = 1;  // 1-366
    int day_of_week = 4;  // 0 = Sunday
    std::int64_t unix_seconds = 0;
};

class Calendar {
public:
    static DateTime now_utc();
    static std::int64_t unix_now();

    static DateTime from_unix(std::int64_t seconds);
    static std::int64_t to_unix(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // Tests and replays pin the date; advance moves a pinned date on.
    static void set_override(std::optional<std::int64_t> unixSeconds);
    static void advance(std::int64_t seconds);
    static bool is_overridden();
};

}  // namespace engine
