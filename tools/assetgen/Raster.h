#pragma once
// A small vector rasteriser for the generated icons. Every shape is a signed distance field in pixel
// units (negative inside), so anti-aliasing, outlines, rings and boolean combinations all come from
// the same number: coverage = clamp(0.5 - distance). Deterministic by construction: no threads, no
// time, no platform-dependent maths beyond the C library's sqrt/sin/cos/atan2.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct V2 {
    float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
float dot(V2 a, V2 b);
float length(V2 a);
V2 rotate(V2 p, float radians);

// Straight (not premultiplied) colour, channels 0..1 in sRGB space.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
Rgba hex(uint32_t rgb, float alpha = 1.0f);
Rgba mix(Rgba a, Rgba b, float t);
Rgba lighten(Rgba c, float t);  // towards white
Rgba darken(Rgba c, float t);   // towards black
Rgba withAlpha(Rgba c, float a);

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Box grow(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    V2 centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
};
Box unionBox(const Box& a, const Box& b);

struct Shape {
    std::function<float(V2)> sd;
    Box box;  // conservative bounds of the inside
};

Shape circle(V2 c, float r);
Shape ellipse(V2 c, V2 radii, float rot = 0);
Shape roundRect(V2 c, V2 half, float radius, float rot = 0);
Shape capsule(V2 a, V2 b, float r);                            // a thick line with round ends
Shape taperedCapsule(V2 a, V2 b, float ra, float rb);          // cone with round ends
Shape polygon(std::vector<V2> pts);                            // any simple polygon, either winding
Shape smoothPolygon(std::vector<V2> pts, int iterations = 3);  // Chaikin-rounded outline
Shape star(V2 c, float rOuter, float rInner, int points, float rot = 0);
Shape regular(V2 c, float r, int sides, float rot = 0);
Shape ring(V2 c, float r, float halfWidth);
Shape arc(V2 c, float r, float halfWidth, float a0, float a1);  // angles in radians, y down
Shape pie(V2 c, float r, float a0, float a1);

Shape unite(const Shape& a, const Shape& b);
Shape unite(std::initializer_list<Shape> parts);
Shape subtract(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape offset(const Shape& s, float d);             // grow (d > 0) or shrink
Shape outlineOf(const Shape& s, float halfWidth);  // the band |d| < halfWidth
Shape transformed(const Shape& s, V2 pivot, float scale, float rot, V2 move);

using Paint = std::function<Rgba(V2)>;
Paint solid(Rgba c);
Paint linear(V2 a, V2 b, Rgba c0, Rgba c1);
Paint radial(V2 c, float r, Rgba c0, Rgba c1);
// Top-lit body shading over a shape's bounds: light at the top, the base colour in the middle,
// darker at the bottom. The cheap shading that reads at 64 px.
Paint shade(const Shape& s, Rgba base, float amount = 0.22f);

class Canvas {
public:
    Canvas(int w, int h);
    int width() const { return mW; }
    int height() const { return mH; }

    void fill(const Shape& s, const Paint& p, float opacity = 1.0f);
    void fill(const Shape& s, Rgba c, float opacity = 1.0f) { fill(s, solid(c), opacity); }
    void stroke(const Shape& s, float width, Rgba c, float opacity = 1.0f);
    // The house style: a dark outline of the given width around the shape, then the shaded body.
    void part(const Shape& s, Rgba base, float outline = 5.0f, Rgba ink = {0.09f, 0.08f, 0.11f, 1});
    void partPaint(const Shape& s, const Paint& p, float outline = 5.0f, Rgba ink = {0.09f, 0.08f, 0.11f, 1});
    // A soft drop shadow under a shape: blurred by widening the anti-aliasing ramp.
    void shadow(const Shape& s, V2 by, float softness, float opacity);

    // Everything drawn is multiplied by this clip's coverage while it is set.
    void setClip(std::optional<Shape> clip) { mClip = std::move(clip); }
    // While set, every fill paints this colour instead (locked "_shadow" silhouettes).
    void setOverride(std::optional<Rgba> c) { mOverride = c; }

    void blit(const Canvas& src, int x, int y, float opacity = 1.0f);  // src-over
    Canvas resized(int w, int h) const;                                // area average
    Rgba at(int x, int y) const;                                       // straight colour

    std::vector<uint8_t> rgba8() const;
    std::vector<uint8_t> png() const;

private:
    void cover(const Box& box, const std::function<float(V2, float)>& coverage, const Paint& p, float opacity);
    int mW, mH;
    std::vector<float> mPx;  // premultiplied RGBA
    std::optional<Shape> mClip;
    std::optional<Rgba> mOverride;
};

constexpr float kPi = 3.14159265358979f;

}  // namespace assetgen
