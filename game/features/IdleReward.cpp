/*
 * Turns a star total and a span of time into capped coin and cash amounts, and converts claim
 * times between Unix seconds and text. AccruedBetween reduces two times to hours for Accrued,
 * which truncates and caps each amount. ParseTime tries the ISO form that FormatTime writes, then
 * the slash form. Nothing here keeps state.
 */
#include "game/features/IdleReward.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Calendar.h"

namespace GameFeatures {

namespace {

int CappedTrunc(double value, int cap) {
    if (!(value > 0.0)) return 0;  // negative spans and NaN alike
    // The cap is applied while the value is still a double, because casting one beyond the int
    // range is undefined.
    return static_cast<int>(std::min(std::trunc(value), static_cast<double>(cap)));
}

// Splits on any of the separators, keeping empty fields out.
std::vector<std::string_view> Fields(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(separators, start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start) out.push_back(text.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// The whole field must be digits: "08" gives 8, while "8x" and an empty field give nullopt. A
// minus sign parses, so callers rely on Valid's ranges to refuse negatives.
std::optional<int> Number(std::string_view s) {
    int v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// Second 60 is let through for a leap second.
bool Valid(int y, int mo, int d, int h, int mi, int s) {
    return y >= 1970 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 &&
           s <= 60;
}

std::optional<std::int64_t> ParseIso(std::string_view text) {
    // 2026-12-26T08:39:35Z
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const auto y = Number(text.substr(0, 4)), mo = Number(text.substr(5, 2)), d = Number(text.substr(8, 2));
    const auto h = Number(text.substr(11, 2)), mi = Number(text.substr(14, 2)), s = Number(text.substr(17, 2));
    if (!y || !mo || !d || !h || !mi || !s || !Valid(*y, *mo, *d, *h, *mi, *s)) return std::nullopt;
    return engine::Calendar::to_unix(*y, *mo, *d, *h, *mi, *s);
}

std::optional<std::int64_t> ParseOldForm(std::string_view text) {
    // 12/26/2026 8:39:35 AM, or the same with a 24-hour clock and no AM/PM.
    const std::vector<std::string_view> f = Fields(text, "/: ");
    // Six fields mean the 24-hour form, seven the AM/PM form. The order is month, day, year, so
    // the year is v[2].
    if (f.size() != 6 && f.size() != 7) return std::nullopt;
    std::optional<int> v[6];
    for (int i = 0; i < 6; ++i) v[i] = Number(f[static_cast<std::size_t>(i)]);
    for (const auto& x : v)
        if (!x) return std::nullopt;
    int hour = *v[3];
    if (f.size() == 7) {
        const std::string_view half = f[6];
        // On the 12-hour clock 12 AM becomes 0, 12 PM stays 12 and 8 PM becomes 20.
        if (hour < 1 || hour > 12) return std::nullopt;
        if (half == "AM")
            hour = hour == 12 ? 0 : hour;
        else if (half == "PM")
            hour = hour == 12 ? 12 : hour + 12;
        else
            return std::nullopt;
    }
    if (!Valid(*v[2], *v[0], *v[1], hour, *v[4], *v[5])) return std::nullopt;
    return engine::Calendar::to_unix(*v[2], *v[0], *v[1], hour, *v[4], *v[5]);
}

}  // namespace

// With 50 stars and 2.5 hours, coins are 2.5 × 400 = 1000 and cash is 2.5 × 7.5 = 18.75, cut to
// 18. At that total the coin cap is reached after 75 hours.
IdleAmounts IdleReward::Accrued(int totalStars, double hours) {
    const double stars = std::max(0, totalStars);
    return {CappedTrunc(hours * (STAR_TO_COIN * stars), MAX_COIN), CappedTrunc(hours * (STAR_TO_CASH * stars), MAX_CASH)};
}

IdleAmounts IdleReward::AccruedBetween(int totalStars, std::int64_t lastClaimUnix, std::int64_t nowUnix) {
    // Dividing by a double keeps part hours: 5400 seconds count as 1.5.
    return Accrued(totalStars, static_cast<double>(nowUnix - lastClaimUnix) / 3600.0);
}

std::string IdleReward::CoinRateText(int totalStars) {
    return "Coin earn: " + std::to_string(static_cast<long long>(std::trunc(STAR_TO_COIN * std::max(0, totalStars)))) + "/h";
}

// The rounding to one decimal is for display only; Accrued works with the full rate.
std::string IdleReward::CashRateText(int totalStars) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", STAR_TO_CASH * std::max(0, totalStars));
    return std::string("Cash earn: ") + buf + "/h";
}

std::string IdleReward::FormatTime(std::int64_t unixSeconds) {
    const engine::DateTime t = engine::Calendar::from_unix(unixSeconds);
    char buf[32];
    // The zero padding gives a four-digit year the exact 20 characters ParseIso requires.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

std::optional<std::int64_t> IdleReward::ParseTime(std::string_view text) {
    if (auto iso = ParseIso(text)) return iso;
    return ParseOldForm(text);
}

}  // namespace GameFeatures
