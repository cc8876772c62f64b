/*
 * Paints a campaign report into an RGB pixel buffer as four stacked panels over the same stage
 * axis: stars, tries, game time and power. For each one Draw works out the value range, sets up a
 * Panel that maps stages and values to pixels, and paints from back to front: boss bands, grid and
 * axes, then bars or lines. That order matters because later pixels overwrite earlier ones. Text
 * comes from the built-in glyphs, so no font file is needed, and WritePng encodes the finished
 * buffer.
 */
#include "game/sim/BalanceChart.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb BLACK{30, 30, 30}, GRID{225, 225, 225}, BLUE{50, 110, 220}, RED{220, 60, 50}, ORANGE{240, 150, 30}, GREEN{40, 160, 80},
    GRAY{150, 150, 150}, PURPLE{150, 70, 190};

// A 3×5 pixel font: each glyph is five rows of three bits, top row first.
std::array<std::uint16_t, 5> Glyph(char c) {
    // Upper and lower case share a glyph. The cast is needed because toupper is undefined for a
    // negative char.
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case '0':
            return {7, 5, 5, 5, 7};
        case '1':
            return {2, 6, 2, 2, 7};
        case '2':
            return {7, 1, 7, 4, 7};
        case '3':
            return {7, 1, 7, 1, 7};
        case '4':
            return {5, 5, 7, 1, 1};
        case '5':
            return {7, 4, 7, 1, 7};
        case '6':
            return {7, 4, 7, 5, 7};
        case '7':
            return {7, 1, 1, 2, 2};
        case '8':
            return {7, 5, 7, 5, 7};
        case '9':
            return {7, 5, 7, 1, 7};
        case 'A':
            return {2, 5, 7, 5, 5};
        case 'B':
            return {6, 5, 6, 5, 6};
        case 'C':
            return {3, 4, 4, 4, 3};
        case 'D':
            return {6, 5, 5, 5, 6};
        case 'E':
            return {7, 4, 6, 4, 7};
        case 'F':
            return {7, 4, 6, 4, 4};
        case 'G':
            return {3, 4, 5, 5, 3};
        case 'H':
            return {5, 5, 7, 5, 5};
        case 'I':
            return {7, 2, 2, 2, 7};
        case 'J':
            return {1, 1, 1, 5, 2};
        case 'K':
            return {5, 5, 6, 5, 5};
        case 'L':
            return {4, 4, 4, 4, 7};
        case 'M':
            return {5, 7, 7, 5, 5};
        case 'N':
            return {6, 5, 5, 5, 5};
        case 'O':
            return {2, 5, 5, 5, 2};
        case 'P':
            return {6, 5, 6, 4, 4};
        case 'Q':
            return {2, 5, 5, 6, 3};
        case 'R':
            return {6, 5, 6, 5, 5};
        case 'S':
            return {3, 4, 2, 1, 6};
        case 'T':
            return {7, 2, 2, 2, 2};
        case 'U':
            return {5, 5, 5, 5, 7};
        case 'V':
            return {5, 5, 5, 5, 2};
        case 'W':
            return {5, 5, 7, 7, 5};
        case 'X':
            return {5, 5, 2, 5, 5};
        case 'Y':
            return {5, 5, 2, 2, 2};
        case 'Z':
            return {7, 1, 2, 4, 7};
        case '-':
            return {0, 0, 7, 0, 0};
        case '.':
            return {0, 0, 0, 0, 2};
        case ',':
            return {0, 0, 0, 2, 4};
        case ':':
            return {0, 2, 0, 2, 0};
        case '(':
            return {1, 2, 2, 2, 1};
        case ')':
            return {4, 2, 2, 2, 4};
        case '/':
            return {1, 1, 2, 4, 4};
        case '%':
            return {5, 1, 2, 4, 5};
        case '^':
            return {2, 5, 0, 0, 0};
        case '=':
            return {0, 7, 0, 7, 0};
        case '+':
            return {0, 2, 7, 2, 0};
        default:
            // Characters without a glyph, the space among them, draw nothing but still take up
            // their width in Text.
            return {0, 0, 0, 0, 0};
    }
}

class Canvas {
public:
    // Three bytes per pixel, rows from top to bottom without padding; 255 everywhere gives a white
    // page.
    Canvas() : mPx(static_cast<std::size_t>(BalanceChart::WIDTH) * BalanceChart::HEIGHT * 3, 255) {}

    void Dot(int x, int y, Rgb c) {
        // All drawing ends up here, so shapes and text that reach past the edge are cut off
        // instead of writing outside the buffer.
        if (x < 0 || y < 0 || x >= BalanceChart::WIDTH || y >= BalanceChart::HEIGHT) return;
        const std::size_t i = (static_cast<std::size_t>(y) * BalanceChart::WIDTH + x) * 3;
        mPx[i] = c.r, mPx[i + 1] = c.g, mPx[i + 2] = c.b;
    }
    // The corners may come in any order and both are included: x from 2 to 4 paints three columns.
    void Fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Dot(x, y, c);
    }
    void Line(int x0, int y0, int x1, int y1, Rgb c, int thick = 1) {
        // One step per pixel along the longer axis leaves no gaps. The minimum of 1 avoids a
        // division by zero when both ends are the same point.
        const int n = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
        for (int i = 0; i <= n; ++i) {
            const int x = x0 + (x1 - x0) * i / n, y = y0 + (y1 - y0) * i / n;
            // An even thickness leans to the top left: 2 covers x - 1 to x, while 3 covers x - 1
            // to x + 1.
            Fill(x - thick / 2, y - thick / 2, x + (thick - 1) / 2, y + (thick - 1) / 2, c);
        }
    }
    // Text with its top-left corner at (x, y); scale 2 gives 6×10 pixel letters.
    void Text(int x, int y, std::string_view s, Rgb c, int scale = 2) {
        for (char ch : s) {
            // The mask 4 >> col tests bits 4, 2 and 1 for the left, middle and right column, so a
            // row value of 5 fills the two outer ones.
            const auto g = Glyph(ch);
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (g[static_cast<std::size_t>(row)] & (4 >> col))
                        Fill(x + col * scale, y + row * scale, x + col * scale + scale - 1, y + row * scale + scale - 1, c);
            // Three columns for the glyph and one for the gap.
            x += 4 * scale;
        }
    }
    // Includes the gap after the last letter: two letters at scale 2 count as 16 pixels although
    // only 14 are painted.
    static int TextWidth(std::string_view s, int scale = 2) { return static_cast<int>(s.size()) * 4 * scale; }
    // Moves the buffer out, so nothing may be drawn on this canvas afterwards.
    std::vector<std::uint8_t> Take() { return std::move(mPx); }

private:
    std::vector<std::uint8_t> mPx;
};

// Shortens axis labels: 3000000 becomes 3M, 25000 becomes 25K, and values below 10000 keep at most
// one decimal, so 12.34 becomes 12.3.
std::string Num(double v) {
    char buf[32];
    if (std::fabs(v) >= 1e6)
        std::snprintf(buf, sizeof buf, "%.0fM", v / 1e6);
    else if (std::fabs(v) >= 1e4)
        std::snprintf(buf, sizeof buf, "%.0fK", v / 1e3);
    else
        std::snprintf(buf, sizeof buf, "%g", std::round(v * 10) / 10);
    return buf;
}

struct Panel {
    int x0, y0, x1, y1;  // plot area
    int firstStage, lastStage;
    double lo, hi;
    bool log = false;

    // Each stage gets an equal slot and the half puts the result at its centre. With ten stages
    // from x 110 to 1110 a slot is 100 wide and the first stage lands on 160.
    int X(double stage) const {
        const double span = std::max(1, lastStage - firstStage + 1);
        return x0 + static_cast<int>((stage - firstStage + 0.5) / span * (x1 - x0));
    }
    // Pixel rows grow downwards, so the share of the range is taken off the bottom edge. On a log
    // scale from 100 to 10000 the value 1000 lies halfway. Raising v to lo keeps zero out of the
    // logarithm, and the clamp keeps outliers inside the plot. hi must be above lo, and lo above 0
    // on a log scale.
    int Y(double v) const {
        double t = 0.0;
        if (log)
            t = (std::log10(std::max(v, lo)) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
        else
            t = (v - lo) / (hi - lo);
        return y1 - static_cast<int>(std::clamp(t, 0.0, 1.0) * (y1 - y0));
    }
    // One pixel less than the slot keeps neighbouring bars apart; with very many stages it stays
    // at 1.
    int BarWidth() const { return std::max(1, (x1 - x0) / std::max(1, lastStage - firstStage + 1) - 1); }
};

void Frame(Canvas& c, const Panel& p, std::string_view title, const std::vector<double>& ticks) {
    for (double t : ticks) {
        c.Line(p.x0, p.Y(t), p.x1, p.Y(t), GRID);
        const std::string s = Num(t);
        c.Text(p.x0 - 8 - Canvas::TextWidth(s), p.Y(t) - 5, s, BLACK);
    }
    const int span = p.lastStage - p.firstStage + 1;
    // Keeps the labels from running together: up to 20 stages are all labelled, up to 60 every
    // fifth, beyond that every tenth. The first stage is labelled as well, so 1 to 100 reads 1,
    // 10, 20 and so on.
    const int step = span > 60 ? 10 : span > 20 ? 5 : 1;
    for (int s = p.firstStage; s <= p.lastStage; ++s) {
        if (s % step != 0 && s != p.firstStage) continue;
        c.Line(p.X(s), p.y1, p.X(s), p.y1 + 4, BLACK);
        const std::string l = std::to_string(s);
        c.Text(p.X(s) - Canvas::TextWidth(l) / 2, p.y1 + 8, l, BLACK);
    }
    c.Line(p.x0, p.y1, p.x1, p.y1, BLACK, 2);
    c.Line(p.x0, p.y0, p.x0, p.y1, BLACK, 2);
    c.Text(p.x0, p.y0 - 22, title, BLACK);
}

}  // namespace

std::vector<std::uint8_t> BalanceChart::Draw(const CampaignReport& report) {
    Canvas c;
    const auto& rows = report.rows;
    // The axis runs from the first row to the last, so the rows must be in ascending stage order.
    // An empty report still gets its frames, for a single stage 1.
    const int first = rows.empty() ? 1 : rows.front().stage, last = rows.empty() ? 1 : rows.back().stage;
    c.Text(90, 12,
           "CAMPAIGN BALANCE, STAGES " + std::to_string(first) + "-" + std::to_string(last) +
               " (AUTO-PLAYER, CAMPAIGN EARNINGS ONLY). GRAY = BOSS STAGE, RED X = NOT WON",
           BLACK, 3);

    const int left = 110, right = WIDTH - 30, h = 175, gap = 62;
    int top = 80;
    // Must run before Frame, or the bands would paint over the grid lines. Each is one pixel wider
    // than the bar on both sides and stops just above the axis.
    auto boss = [&](const Panel& p) {
        for (const auto& r : rows)
            if (r.boss) c.Fill(p.X(r.stage) - p.BarWidth() / 2 - 1, p.y0, p.X(r.stage) + p.BarWidth() / 2 + 1, p.y1 - 1, {238, 238, 238});
    };

    Panel stars{left, top, right, top + h, first, last, 0, 3};
    boss(stars);
    Frame(c, stars, "STARS PER STAGE", {0, 1, 2, 3});
    for (const auto& r : rows) {
        const int x = stars.X(r.stage), w = stars.BarWidth() / 2;
        if (r.won)
            c.Fill(x - w, stars.Y(r.stars), x + w, stars.y1 - 1, ORANGE);
        else
            c.Text(x - 3, stars.y1 - 14, "X", RED);
    }

    // Each panel starts 175 + 62 = 237 pixels below the one before; the gap holds the stage labels
    // of the upper panel and the title of the lower one.
    top += h + gap;
    // Starting at 5 keeps the fixed ticks 0 to 5 inside the plot; a higher count stretches the
    // scale so that its bar is not cut off.
    double maxTries = 5;
    for (const auto& r : rows) maxTries = std::max(maxTries, static_cast<double>(r.tries));
    Panel tries{left, top, right, top + h, first, last, 0, maxTries};
    boss(tries);
    Frame(c, tries, "TRIES PER STAGE (RED = LOST ON THE FIRST TRY)", {0, 1, 2, 3, 4, 5});
    for (const auto& r : rows) {
        const int x = tries.X(r.stage), w = tries.BarWidth() / 2;
        c.Fill(x - w, tries.Y(r.tries), x + w, tries.y1 - 1, r.firstTryLoss ? RED : BLUE);
    }

    top += h + gap;
    double maxTime = 60;
    for (const auto& r : rows) maxTime = std::max(maxTime, r.gameTime);
    // Rounds up to full hundreds: a longest try of 230 seconds gives an axis to 300 with ticks at
    // 0, 75, 150, 225 and 300.
    maxTime = std::ceil(maxTime / 100.0) * 100.0;
    Panel time{left, top, right, top + h, first, last, 0, maxTime};
    boss(time);
    std::vector<double> timeTicks;
    for (double t = 0; t <= maxTime + 1; t += maxTime / 4) timeTicks.push_back(t);
    Frame(c, time, "GAME TIME OF THE DECIDING TRY (S)", timeTicks);
    for (const auto& r : rows) {
        const int x = time.X(r.stage), w = time.BarWidth() / 2;
        c.Fill(x - w, time.Y(r.gameTime), x + w, time.y1 - 1, r.won ? GREEN : RED);
    }

    top += h + gap;
    double lo = 1e300, hi = 1;
    // Only positive powers shape the range, because zero has no logarithm; Y later puts such
    // values on the bottom edge.
    for (const auto& r : rows)
        for (double v : {r.playerPower, r.enemyPower})
            if (v > 0) lo = std::min(lo, v), hi = std::max(hi, v);
    // True only when no power was positive, as any positive value pulls lo down to hi or below.
    if (lo > hi) lo = 1;
    // Widens the range to whole powers of ten: values from 350 to 42000 give 100 to 100000. If
    // both ends meet, as with 1000 alone, the next line but one adds a decade, since Y divides by
    // the difference of the logarithms.
    lo = std::pow(10.0, std::floor(std::log10(lo)));
    hi = std::pow(10.0, std::ceil(std::log10(hi)));
    if (hi <= lo) hi = lo * 10;
    Panel power{left, top, right, top + h, first, last, lo, hi, true};
    boss(power);
    std::vector<double> powerTicks;
    // The one percent margin absorbs rounding from the repeated multiplication, so the top decade
    // keeps its grid line.
    for (double t = lo; t <= hi * 1.01; t *= 10) powerTicks.push_back(t);
    Frame(c, power, "POWER, LOG SCALE: PLAYER (BLUE) AGAINST ENEMY (RED) = SUM HP X ATK X ATK SPEED / SPAWN INTERVAL", powerTicks);
    // Each segment joins a row to the one before it, hence the start at 1. Where the two curves
    // meet, red covers blue.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        c.Line(power.X(rows[i - 1].stage), power.Y(rows[i - 1].playerPower), power.X(rows[i].stage), power.Y(rows[i].playerPower), BLUE, 2);
        c.Line(power.X(rows[i - 1].stage), power.Y(rows[i - 1].enemyPower), power.X(rows[i].stage), power.Y(rows[i].enemyPower), RED, 2);
    }
    // A single row has no segment to draw, so its two values appear as squares of five by five
    // pixels.
    if (rows.size() == 1) {
        c.Fill(power.X(first) - 2, power.Y(rows[0].playerPower) - 2, power.X(first) + 2, power.Y(rows[0].playerPower) + 2, BLUE);
        c.Fill(power.X(first) - 2, power.Y(rows[0].enemyPower) - 2, power.X(first) + 2, power.Y(rows[0].enemyPower) + 2, RED);
    }
    c.Text(right - Canvas::TextWidth("STAGE"), power.y1 + 22, "STAGE", BLACK);
    (void)GRAY;
    (void)PURPLE;
    return c.Take();
}

bool BalanceChart::WritePng(const CampaignReport& report, const std::filesystem::path& file) {
    const std::vector<std::uint8_t> px = Draw(report);
    // The row stride is WIDTH * 3 because the canvas has no padding. The library returns 0 when it
    // cannot write the file, which becomes false here.
    return stbi_write_png(file.string().c_str(), WIDTH, HEIGHT, 3, px.data(), WIDTH * 3) != 0;
}
