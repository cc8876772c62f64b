/*
 * Converts between Unix seconds and UTC calendar fields by integer arithmetic, and supplies the
 * current time from the system clock or a pinned value. The current date is built from unix_now,
 * so one pin governs both the seconds and the fields. The pin is a single value shared by the
 * whole process.
 */
#include "engine/core/Calendar.h"

#include <chrono>

namespace engine {
namespace {
std::optional<std::int64_t> gOverride;

// Howard Hinnant's civil-from-days, valid for every date we will ever see.
void civil_from_days(std::int64_t z, int& y, int& m, int& d) {
    // Counts days from 1 March of year 0, so the leap day falls at the end of a counted year. Day
    // 0 becomes 719468: era 4, year 369 of it, day 306, which comes out as 1 January 1970.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

std::int64_t days_from_civil(int y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m > 2 ? m - 3 : m + 9) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
}  // namespace

std::int64_t Calendar::to_unix(int year, int month, int day, int hour, int minute, int second) {
    return days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime Calendar::from_unix(std::int64_t s) {
    DateTime t;
    t.unix_seconds = s;
    // Rounds down for times before 1970 too: -1 gives day -1 with 86399 seconds left, which is
    // 23:59:59.
    std::int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    std::int64_t rem = s - days * 86400;
    civil_from_days(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    t.day_of_year = static_cast<int>(days - days_from_civil(t.year, 1, 1)) + 1;
    // The remainder lies between -6 and 6, and adding 11 keeps it positive: day 0 gives 4, day -1
    // gives 3.
    t.day_of_week = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return t;
}

std::int64_t Calendar::unix_now() {
    if (gOverride) return *gOverride;
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

DateTime Calendar::now_utc() { return from_unix(unix_now()); }

void Calendar::set_override(std::optional<std::int64_t> unixSeconds) { gOverride = unixSeconds; }
void Calendar::advance(std::int64_t seconds) {
    // Without a pin this does nothing, as the system clock is not ours to move.
    if (gOverride) *gOverride += seconds;
}
bool Calendar::is_overridden() { return gOverride.has_value(); }

}  // namespace engine
