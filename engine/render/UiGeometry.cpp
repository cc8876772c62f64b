/*
 * Turns one UI item into a triangle list appended to the caller's vector, whose earlier contents
 * stay. The item's kind picks the shape, which is cut into rectangles or, for a radial fill, a fan
 * around the centre. An emitter bound to the item writes the vertices and gives each one the
 * item's colour and grey. Outside the nine-slice, texture coordinates come from the position
 * within the full rect, so a partial fill crops its picture instead of squeezing it.
 */
#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::render {

namespace {

// Holds references only, so it must not outlive the item or the vector it was built with.
struct Emitter {
    const UiItem& it;
    std::vector<UiVertex>& out;

    // Texture coordinate of a canvas point, mapped linearly across the item's rect.
    glm::vec2 uv_at(glm::vec2 p) const {
        // The floor keeps a rect of zero width or height from dividing by zero.
        glm::vec2 t((p.x - it.rect.x) / std::max(it.rect.w, 1e-6f), (p.y - it.rect.y) / std::max(it.rect.h, 1e-6f));
        return {it.uv.x + (it.uv.z - it.uv.x) * t.x, it.uv.y + (it.uv.w - it.uv.y) * t.y};
    }
    void vtx(glm::vec2 p, glm::vec2 uv) { out.push_back({p, uv, it.color, it.grey}); }
    void tri(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        vtx(a, uv_at(a));
        vtx(b, uv_at(b));
        vtx(c, uv_at(c));
    }
    // Two triangles, six vertices, as no index list is made. A rect of no area adds nothing, which
    // drops empty fills and collapsed nine-slice cells.
    void rect(float x0, float y0, float x1, float y1, glm::vec2 uv0, glm::vec2 uv1) {
        if (x1 <= x0 || y1 <= y0) return;
        vtx({x0, y0}, uv0);
        vtx({x1, y0}, {uv1.x, uv0.y});
        vtx({x1, y1}, uv1);
        vtx({x0, y0}, uv0);
        vtx({x1, y1}, uv1);
        vtx({x0, y1}, {uv0.x, uv1.y});
    }
    void plain(float x0, float y0, float x1, float y1) { rect(x0, y0, x1, y1, uv_at({x0, y0}), uv_at({x1, y1})); }
};

// Sweeps from the top, clockwise or mirrored when reversed. On a 100 by 100 rect at 30 %, the end
// is 1.885 rad: one triangle reaches the corner at 0.785, the next break at 2.356 is past the end,
// and a second triangle closes the sweep.
void radial(Emitter& e, float amount, bool reverse) {
    const Rect& r = e.it.rect;
    glm::vec2 c(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    // Where the ray at angle a (0 = up, clockwise on screen) leaves the rect.
    auto edge = [&](float a) {
        glm::vec2 d(std::sin(a), -std::cos(a));
        if (reverse) d.x = -d.x;
        // The nearer side wins; 1e9 rules out a side the ray runs parallel to.
        float t = std::min(std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e9f, std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e9f);
        return c + d * t;
    };
    const float end = std::clamp(amount, 0.f, 1.f) * 2.f * std::numbers::pi_v<float>;
    if (end <= 0.f) return;
    // Breaks at the corners keep the fan on the rect's outline.
    float ca = std::atan2(hw, hh);
    float breaks[] = {ca, std::numbers::pi_v<float> - ca, std::numbers::pi_v<float> + ca, 2.f * std::numbers::pi_v<float> - ca};
    float prev = 0.f;
    for (float bk : breaks) {
        if (bk >= end) break;
        e.tri(c, edge(prev), edge(bk));
        prev = bk;
    }
    e.tri(c, edge(prev), edge(end));
}

}  // namespace

// Rects that merely touch count as apart, and then both width and height are 0.
Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.f, 0.f};
    return {x0, y0, x1 - x0, y1 - y0};
}

void append_ui_geometry(const UiItem& it, std::vector<UiVertex>& out) {
    Emitter e{it, out};
    const Rect& r = it.rect;
    switch (it.kind) {
        case UiKind::Quad:
            e.plain(r.x, r.y, r.x + r.w, r.y + r.h);
            break;
        case UiKind::NineSlice: {
            // Corners keep their size; edges stretch one way, the middle both. Insets larger than the
            // rect are scaled down together so the corners never overlap.
            glm::vec4 b = it.border;
            // Borders of 40 and 40 in a width of 60 scale by 0.75 to 30 each, leaving a middle
            // column of no width. The texture borders below are not scaled, so corners shrink
            // whole.
            float sx = (b.x + b.z) > r.w ? r.w / (b.x + b.z) : 1.f;
            float sy = (b.y + b.w) > r.h ? r.h / (b.y + b.w) : 1.f;
            // Borders run left, top, right, bottom here, since y grows downwards;
            // Image::slice_border puts the bottom before the top.
            float xs[4] = {r.x, r.x + b.x * sx, r.x + r.w - b.z * sx, r.x + r.w};
            float ys[4] = {r.y, r.y + b.y * sy, r.y + r.h - b.w * sy, r.y + r.h};
            glm::vec4 bu = it.border_uv;
            float us[4] = {it.uv.x, it.uv.x + bu.x, it.uv.z - bu.z, it.uv.z};
            float vs[4] = {it.uv.y, it.uv.y + bu.y, it.uv.w - bu.w, it.uv.w};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) e.rect(xs[i], ys[j], xs[i + 1], ys[j + 1], {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
            break;
        }
        case UiKind::Fill: {
            float f = std::clamp(it.fill, 0.f, 1.f);
            switch (it.fill_method) {
                case FillMethod::Horizontal:
                    if (it.fill_reverse)
                        e.plain(r.x + r.w * (1.f - f), r.y, r.x + r.w, r.y + r.h);
                    else
                        e.plain(r.x, r.y, r.x + r.w * f, r.y + r.h);
                    break;
                case FillMethod::Vertical:  // bottom up, as bars and cooldowns fill
                    if (it.fill_reverse)
                        e.plain(r.x, r.y, r.x + r.w, r.y + r.h * f);
                    else
                        e.plain(r.x, r.y + r.h * (1.f - f), r.x + r.w, r.y + r.h);
                    break;
                case FillMethod::Radial:
                    radial(e, f, it.fill_reverse);
                    break;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine::render
