/*
 * Builds shapes as closures that pair a distance function with a bounding box, and paints as
 * closures from a position to a colour, then composites them on a float canvas. Combined shapes
 * copy the distance functions of their parts, so they stay usable after the parts are gone.
 * Drawing calls funnel into Canvas::cover, which visits the pixels of the box, turns distance into
 * coverage, applies clip and override, and blends in premultiplied form. Because later draws cover
 * earlier ones, call order is layer order. Output leaves through rgba8, which undoes the
 * premultiplication, and png, which encodes those bytes.
 */
#include "tools/assetgen/Raster.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8 0
#include <stb_image_write.h>

namespace assetgen {

float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float length(V2 a) { return std::sqrt(dot(a, a)); }
// With y pointing down a positive angle turns clockwise on screen: (1, 0) by pi/2 becomes (0, 1),
// which is below the origin.
V2 rotate(V2 p, float r) {
    const float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Reads 0xRRGGBB and ignores the top eight bits; 0xFF8000 gives 1, 0.502 and 0. Opacity comes
// solely from the second argument.
Rgba hex(uint32_t rgb, float alpha) {
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f, alpha};
}
// t is not clamped here, so values outside 0..1 extrapolate; the gradient paints clamp before
// calling.
Rgba mix(Rgba a, Rgba b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t}; }
// The white target carries c's own alpha, so the blend changes colour but not opacity.
Rgba lighten(Rgba c, float t) { return mix(c, {1, 1, 1, c.a}, t); }
Rgba darken(Rgba c, float t) { return mix(c, {0, 0, 0, c.a}, t); }
Rgba withAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

Box unionBox(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Starts inverted so that the first point replaces all four limits. An empty list keeps the
// inverted box, which gives cover no pixels to visit.
static Box boxOf(const std::vector<V2>& pts) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (V2 p : pts) b = unionBox(b, {p.x, p.y, p.x, p.y});
    return b;
}

Shape circle(V2 c, float r) {
    return {[c, r](V2 p) { return length(p - c) - r; }, {c.x - r, c.y - r, c.x + r, c.y + r}};
}

Shape ellipse(V2 c, V2 rad, float rot) {
    // The usual first-order ellipse distance: exact on the axes, close enough elsewhere for a
    // one-pixel anti-aliasing ramp.
    const float m = std::max(rad.x, rad.y);
    // The bounds are a square on the longer radius, so they hold at any rotation. Sampling turns
    // the point back into the ellipse's own axes. For radii (10, 5) and a point 12 along x, k0 is
    // 1.2 and k1 is 0.12, giving 1.2 * 0.2 / 0.12 = 2 pixels outside.
    return {[c, rad, rot](V2 p) {
                V2 q = rotate(p - c, -rot);
                const float k0 = length({q.x / rad.x, q.y / rad.y});
                const float k1 = length({q.x / (rad.x * rad.x), q.y / (rad.y * rad.y)});
                // At the centre k0 and k1 both reach zero and the quotient would be 0/0; the
                // nearest edge there is one short radius away.
                if (k1 < 1e-6f) return -std::min(rad.x, rad.y);
                return k0 * (k0 - 1.0f) / k1;
            },
            {c.x - m, c.y - m, c.x + m, c.y + m}};
}

Shape roundRect(V2 c, V2 h, float r, float rot) {
    // The half-diagonal reaches the corners at every rotation, so the box does not need to know
    // rot.
    const float m = length(h);
    return {[c, h, r, rot](V2 p) {
                V2 q = rotate(p - c, -rot);
                // Measures from an inner rectangle shrunk by r, then takes r off again to round
                // the corners, so r should not exceed the smaller half side. With h = (20, 10), r
                // = 4 and the point (23, 0), d is (7, -6), o is (7, 0) and the result is 7 - 4 =
                // 3.
                V2 d{std::fabs(q.x) - h.x + r, std::fabs(q.y) - h.y + r};
                V2 o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
                return length(o) + std::min(std::max(d.x, d.y), 0.0f) - r;
            },
            {c.x - m, c.y - m, c.x + m, c.y + m}};
}

Shape capsule(V2 a, V2 b, float r) { return taperedCapsule(a, b, r, r); }

Shape taperedCapsule(V2 a, V2 b, float ra, float rb) {
    Box box = unionBox({a.x - ra, a.y - ra, a.x + ra, a.y + ra}, {b.x - rb, b.y - rb, b.x + rb, b.y + rb});
    return {[a, b, ra, rb](V2 p) {
                V2 ba = b - a, pa = p - a;
                // The floor keeps the division defined when a equals b; t is then 0 and the shape
                // is a circle of radius ra.
                const float l2 = std::max(dot(ba, ba), 1e-6f);
                const float t = std::clamp(dot(pa, ba) / l2, 0.0f, 1.0f);
                // The radius is interpolated at the nearest point of the axis. With unequal radii
                // the value off the outline is therefore an approximation of the true distance.
                return length(pa - ba * t) - (ra + (rb - ra) * t);
            },
            box};
}

Shape polygon(std::vector<V2> v) {
    Box box = boxOf(v);
    // The box has to be computed before this capture, which moves the points out of v.
    return {[v = std::move(v)](V2 p) {
                const size_t n = v.size();
                // Works in squared distances and takes a single root at the end. Reading v[0]
                // means the list must not be empty.
                float d = dot(p - v[0], p - v[0]);
                float s = 1.0f;
                // j trails i and starts at the last point, so the closing edge is included without
                // repeating the first point.
                for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                    V2 e = v[j] - v[i], w = p - v[i];
                    // The floor covers repeated points: a zero-length edge falls back to the
                    // distance to its vertex.
                    const float t = std::clamp(dot(w, e) / std::max(dot(e, e), 1e-9f), 0.0f, 1.0f);
                    V2 b = w - e * t;
                    d = std::min(d, dot(b, b));
                    // Even-odd test: each edge crossing the point's horizontal line on one side
                    // flips the sign, so an odd count ends negative, meaning inside. Pairing >=
                    // with < counts a vertex shared by two edges once.
                    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d);
            },
            box};
}

// Each pass replaces every edge with its quarter and three-quarter points, cutting the corners and
// doubling the count: 4 points become 32 after three passes. An edge from (0, 0) to (8, 0) yields
// (2, 0) and (6, 0). With zero iterations the result is the plain polygon.
Shape smoothPolygon(std::vector<V2> pts, int iterations) {
    for (int it = 0; it < iterations; ++it) {
        std::vector<V2> out;
        out.reserve(pts.size() * 2);
        for (size_t i = 0; i < pts.size(); ++i) {
            V2 a = pts[i], b = pts[(i + 1) % pts.size()];
            out.push_back(a * 0.75f + b * 0.25f);
            out.push_back(a * 0.25f + b * 0.75f);
        }
        pts = std::move(out);
    }
    return polygon(std::move(pts));
}

Shape star(V2 c, float ro, float ri, int n, float rot) {
    std::vector<V2> pts;
    for (int i = 0; i < n * 2; ++i) {
        // Subtracting a quarter turn puts the first outer tip straight up when rot is 0. Tips and
        // notches alternate, so n = 5 makes ten points 36 degrees apart.
        const float a = rot - kPi / 2 + float(i) * kPi / float(n);
        const float r = (i % 2 == 0) ? ro : ri;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return polygon(std::move(pts));
}

// r reaches the corners, not the middles of the sides. Four sides with rot 0 make a diamond,
// because the first corner points up.
Shape regular(V2 c, float r, int sides, float rot) {
    std::vector<V2> pts;
    for (int i = 0; i < sides; ++i) {
        const float a = rot - kPi / 2 + float(i) * 2 * kPi / float(sides);
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return polygon(std::move(pts));
}

Shape ring(V2 c, float r, float hw) {
    const float m = r + hw;
    return {[c, r, hw](V2 p) { return std::fabs(length(p - c) - r) - hw; }, {c.x - m, c.y - m, c.x + m, c.y + m}};
}

// Angle of p around c in [a0, a0 + 2pi), so a sweep a0..a1 needs no wrap handling by callers.
static float sweepAngle(V2 d, float a0) {
    float a = std::atan2(d.y, d.x) - a0;
    while (a < 0) a += 2 * kPi;
    while (a >= 2 * kPi) a -= 2 * kPi;
    return a;
}

// Expects a1 above a0; the sweep runs from a0 towards larger angles. The box is that of the whole
// ring, whatever the span.
Shape arc(V2 c, float r, float hw, float a0, float a1) {
    const float m = r + hw;
    return {[c, r, hw, a0, a1](V2 p) {
                const float span = a1 - a0;
                const float a = sweepAngle(p - c, a0);
                if (a <= span) return std::fabs(length(p - c) - r) - hw;
                // Outside the sweep the nearest part of the centre line is one of its ends, so
                // measuring to those two points gives round caps of radius hw.
                V2 e0{c.x + std::cos(a0) * r, c.y + std::sin(a0) * r};
                V2 e1{c.x + std::cos(a1) * r, c.y + std::sin(a1) * r};
                return std::min(length(p - e0), length(p - e1)) - hw;
            },
            {c.x - m, c.y - m, c.x + m, c.y + m}};
}

Shape pie(V2 c, float r, float a0, float a1) {
    return {[c, r, a0, a1](V2 p) {
                const float dc = length(p - c) - r;
                const float span = a1 - a0;
                // A full turn has no straight edges. Without this exit the edge distance would be
                // zero along a0 and leave a faint seam across the disc.
                if (span >= 2 * kPi - 1e-4f) return dc;
                const float a = sweepAngle(p - c, a0);
                // Distance to the two straight edges (half-lines from the centre).
                auto edge = [&](float ang) {
                    V2 dir{std::cos(ang), std::sin(ang)};
                    const float t = std::clamp(dot(p - c, dir), 0.0f, r);
                    return length(p - (c + dir * t));
                };
                const float de = std::min(edge(a0), edge(a1));
                // Inside the sweep the edge distance counts as negative, outside it as positive;
                // the maximum with dc then limits the wedge to the disc.
                if (a <= span) return std::max(dc, -de);
                return std::max(dc, de);
            },
            {c.x - r, c.y - r, c.x + r, c.y + r}};
}

Shape unite(const Shape& a, const Shape& b) {
    return {[fa = a.sd, fb = b.sd](V2 p) { return std::min(fa(p), fb(p)); }, unionBox(a.box, b.box)};
}
Shape unite(std::initializer_list<Shape> parts) {
    // The first part seeds the result, so the list needs at least one shape.
    Shape out = *parts.begin();
    for (auto it = parts.begin() + 1; it != parts.end(); ++it) out = unite(out, *it);
    return out;
}
// Negating b swaps its inside and outside. Removing area cannot enlarge a, so a's box still bounds
// the result.
Shape subtract(const Shape& a, const Shape& b) {
    return {[fa = a.sd, fb = b.sd](V2 p) { return std::max(fa(p), -fb(p)); }, a.box};
}
Shape intersect(const Shape& a, const Shape& b) {
    // Boxes that do not overlap give an inverted box, which leaves cover at most a thin margin to
    // visit.
    Box box{std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0), std::min(a.box.x1, b.box.x1), std::min(a.box.y1, b.box.y1)};
    return {[fa = a.sd, fb = b.sd](V2 p) { return std::max(fa(p), fb(p)); }, box};
}
Shape offset(const Shape& s, float d) {
    // Shrinking keeps the original box, which is larger than needed but still encloses the result.
    return {[f = s.sd, d](V2 p) { return f(p) - d; }, s.box.grow(std::max(d, 0.0f))};
}
Shape outlineOf(const Shape& s, float hw) {
    return {[f = s.sd, hw](V2 p) { return std::fabs(f(p)) - hw; }, s.box.grow(hw)};
}
Shape transformed(const Shape& s, V2 pivot, float scale, float rot, V2 move) {
    // Bounds: transform the four corners of the source box.
    const V2 corners[4] = {{s.box.x0, s.box.y0}, {s.box.x1, s.box.y0}, {s.box.x0, s.box.y1}, {s.box.x1, s.box.y1}};
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    // Takes the bounds of the turned corners, so they can be looser than the shape: a 10 by 10 box
    // turned 45 degrees becomes about 14.1 wide.
    for (V2 k : corners) {
        V2 q = rotate(k - pivot, rot) * scale + pivot + move;
        box = unionBox(box, {q.x, q.y, q.x, q.y});
    }
    // Sampling runs the corner mapping backwards: undo the move, the rotation, then the scale. The
    // source answers in its own pixels, so the result is scaled back: at scale 2, a point 6 pixels
    // outside is 3 in the source, and 3 * 2 = 6. scale must be positive, since zero divides and a
    // negative value would swap inside and outside.
    return {[f = s.sd, pivot, scale, rot, move](V2 p) {
                V2 q = rotate(p - move - pivot, -rot) * (1.0f / scale) + pivot;
                return f(q) * scale;
            },
            box};
}

Paint solid(Rgba c) {
    return [c](V2) { return c; };
}
Paint linear(V2 a, V2 b, Rgba c0, Rgba c1) {
    return [a, b, c0, c1](V2 p) {
        V2 ab = b - a;
        // Projects the point onto the line from a to b, so colour is constant across it and holds
        // at c0 or c1 beyond the ends. If a equals b the result is c0.
        const float t = std::clamp(dot(p - a, ab) / std::max(dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        return mix(c0, c1, t);
    };
}
Paint radial(V2 c, float r, Rgba c0, Rgba c1) {
    return [c, r, c0, c1](V2 p) { return mix(c0, c1, std::clamp(length(p - c) / r, 0.0f, 1.0f)); };
}
Paint shade(const Shape& s, Rgba base, float amount) {
    const float y0 = s.box.y0, y1 = s.box.y1;
    const Rgba top = lighten(base, amount), bottom = darken(base, amount);
    return [y0, y1, base, top, bottom](V2 p) {
        const float t = std::clamp((p.y - y0) / std::max(y1 - y0, 1.0f), 0.0f, 1.0f);
        // For a box from y 0 to 100, y = 45 gives the base colour and y = 72.5 lies halfway to the
        // bottom colour. Only the box matters, so united parts share one gradient.
        return t < 0.45f ? mix(top, base, t / 0.45f) : mix(base, bottom, (t - 0.45f) / 0.55f);
    };
}

Canvas::Canvas(int w, int h) : mW(w), mH(h), mPx(size_t(w) * size_t(h) * 4, 0.0f) {}

void Canvas::cover(const Box& box, const std::function<float(V2, float)>& coverage, const Paint& p, float opacity) {
    // The two-pixel margin keeps the anti-aliasing ramp, which extends past the shape's edge, from
    // being cut off. Clamping to the canvas keeps the index below in range.
    const int x0 = std::max(0, int(std::floor(box.x0)) - 2), y0 = std::max(0, int(std::floor(box.y0)) - 2);
    const int x1 = std::min(mW, int(std::ceil(box.x1)) + 2), y1 = std::min(mH, int(std::ceil(box.y1)) + 2);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Samples at pixel centres, so a shape edge on a whole coordinate falls between
            // samples and stays sharp.
            const V2 q{float(x) + 0.5f, float(y) + 0.5f};
            float cov = coverage(q, 0.0f);
            if (cov <= 0.0f) continue;
            if (mClip) cov *= std::clamp(0.5f - mClip->sd(q), 0.0f, 1.0f);
            if (cov <= 0.0f) continue;
            // The override replaces the colour but keeps the paint's alpha, so translucent areas
            // stay translucent in a silhouette.
            const Rgba c = mOverride ? withAlpha(*mOverride, p(q).a) : p(q);
            const float a = c.a * cov * opacity;
            float* d = &mPx[(size_t(y) * size_t(mW) + size_t(x)) * 4];
            // The paint colour is straight and is multiplied by a here to match the premultiplied
            // buffer. White at a = 0.5 over an empty pixel stores 0.5 in all four channels.
            d[0] = c.r * a + d[0] * (1 - a);
            d[1] = c.g * a + d[1] * (1 - a);
            d[2] = c.b * a + d[2] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
    }
}

void Canvas::fill(const Shape& s, const Paint& p, float opacity) {
    cover(
        s.box, [&](V2 q, float) { return std::clamp(0.5f - s.sd(q), 0.0f, 1.0f); }, p, opacity);
}

// The line is centred on the edge: width 4 covers 2 pixels on either side.
void Canvas::stroke(const Shape& s, float width, Rgba c, float opacity) { fill(outlineOf(s, width * 0.5f), c, opacity); }

void Canvas::part(const Shape& s, Rgba base, float outline, Rgba ink) { partPaint(s, shade(s, base), outline, ink); }

void Canvas::partPaint(const Shape& s, const Paint& p, float outline, Rgba ink) {
    // The ink is a filled, enlarged copy, not a band, so it must go down before the body. A
    // translucent paint will show ink through it.
    if (outline > 0) fill(offset(s, outline), ink);
    fill(s, p);
}

void Canvas::shadow(const Shape& s, V2 by, float softness, float opacity) {
    Shape moved = transformed(s, {0, 0}, 1.0f, 0.0f, by);
    const Box box = moved.box.grow(softness);
    cover(
        box, [&](V2 q, float) { return std::clamp(0.5f - moved.sd(q) / std::max(softness, 1.0f), 0.0f, 1.0f); }, solid({0, 0, 0, 1}),
        opacity);
}

// Copies pixels directly, so neither the clip nor the override applies. Source pixels landing
// outside the canvas are skipped.
void Canvas::blit(const Canvas& src, int ox, int oy, float opacity) {
    for (int y = 0; y < src.mH; ++y) {
        const int ty = y + oy;
        if (ty < 0 || ty >= mH) continue;
        for (int x = 0; x < src.mW; ++x) {
            const int tx = x + ox;
            if (tx < 0 || tx >= mW) continue;
            const float* s = &src.mPx[(size_t(y) * size_t(src.mW) + size_t(x)) * 4];
            float* d = &mPx[(size_t(ty) * size_t(mW) + size_t(tx)) * 4];
            const float a = s[3] * opacity;
            // The source colour already contains its alpha, so only opacity multiplies it; using a
            // here would apply alpha twice.
            for (int k = 0; k < 3; ++k) d[k] = s[k] * opacity + d[k] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
    }
}

Canvas Canvas::resized(int w, int h) const {
    Canvas out(w, h);
    const float sx = float(mW) / float(w), sy = float(mH) / float(h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Area average of the source rectangle this pixel covers (premultiplied, so edges
            // don't pick up dark fringes).
            const float fx0 = float(x) * sx, fx1 = float(x + 1) * sx;
            const float fy0 = float(y) * sy, fy1 = float(y + 1) * sy;
            float acc[4] = {0, 0, 0, 0};
            float total = 0;
            // Partly covered source pixels count by their overlap. Going from 3 pixels to 2, the
            // first output spans 0 to 1.5 and weighs its sources 1 and 0.5. The limit at mH guards
            // against rounding past the last row.
            for (int yy = int(fy0); yy < std::min(mH, int(std::ceil(fy1))); ++yy) {
                const float wy = std::min(fy1, float(yy + 1)) - std::max(fy0, float(yy));
                for (int xx = int(fx0); xx < std::min(mW, int(std::ceil(fx1))); ++xx) {
                    const float wx = std::min(fx1, float(xx + 1)) - std::max(fx0, float(xx));
                    const float wgt = wx * wy;
                    const float* s = &mPx[(size_t(yy) * size_t(mW) + size_t(xx)) * 4];
                    for (int k = 0; k < 4; ++k) acc[k] += s[k] * wgt;
                    total += wgt;
                }
            }
            float* d = &out.mPx[(size_t(y) * size_t(w) + size_t(x)) * 4];
            for (int k = 0; k < 4; ++k) d[k] = total > 0 ? acc[k] / total : 0;
        }
    }
    return out;
}

// Does no bounds check; x and y must lie inside the canvas. Empty pixels return early because
// there is no alpha to divide by.
Rgba Canvas::at(int x, int y) const {
    const float* s = &mPx[(size_t(y) * size_t(mW) + size_t(x)) * 4];
    if (s[3] <= 0) return {0, 0, 0, 0};
    return {s[0] / s[3], s[1] / s[3], s[2] / s[3], s[3]};
}

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> out(size_t(mW) * size_t(mH) * 4);
    auto q = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < size_t(mW) * size_t(mH); ++i) {
        const float a = mPx[i * 4 + 3];
        const float inv = a > 1e-6f ? 1.0f / a : 0.0f;
        out[i * 4 + 0] = q(mPx[i * 4 + 0] * inv);
        out[i * 4 + 1] = q(mPx[i * 4 + 1] * inv);
        out[i * 4 + 2] = q(mPx[i * 4 + 2] * inv);
        out[i * 4 + 3] = q(a);
        // Alpha that rounds to 0 would leave invisible but arbitrary colour behind the division,
        // so such pixels are written as plain zeros.
        if (out[i * 4 + 3] == 0) out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = 0;
    }
    return out;
}

std::vector<uint8_t> Canvas::png() const {
    const std::vector<uint8_t> px = rgba8();
    std::vector<uint8_t> out;
    // The encoder hands its output to the callback, which appends through ctx, so the result is
    // right whether it arrives in one piece or several.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<uint8_t>*>(ctx);
            const auto* b = static_cast<const uint8_t*>(data);
            o->insert(o->end(), b, b + size);
        },
        &out, mW, mH, 4, px.data(), mW * 4);
    return out;
}

}  // namespace assetgen
