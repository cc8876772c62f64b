#pragma once
// What to draw this frame, filled by the engine and read by a backend (the OpenGL one on the
// desktop, none at all headless). Plain vectors cleared each frame, so a scene walk appends to
// them without allocating once the first frames have sized them.
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Model.h"
#include "engine/render/Particles.h"
#include "engine/render/Pose.h"

#include <algorithm>
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

// The portrait canvas: 1080 units wide, the height follows the screen (1920 on a 9:16 phone). A
// screen wider than 9:16 is scaled by its height (1920 units) and the canvas stands centred on it,
// `left` pixels from the screen's edge (the same rule as engine::ui::Canvas).
// Canvas coordinates start at the top-left corner with y growing downwards.
inline constexpr float kCanvasWidth = 1080.f;
inline constexpr float kCanvasReferenceHeight = 1920.f;

struct CanvasMetrics {
    float scale = 1.f;                      // pixels per canvas unit (screen width / 1080)
    float height = kCanvasReferenceHeight;  // canvas height in canvas units
    float left = 0.f;                       // pixels from the screen's left edge to the canvas's

    static CanvasMetrics for_screen(glm::vec2 pixels) {
        CanvasMetrics m;
        m.scale = pixels.x > 0.f ? pixels.x / kCanvasWidth : 1.f;
        if (pixels.x > 0.f && pixels.y > 0.f) m.scale = std::min(m.scale, pixels.y / kCanvasReferenceHeight);
        m.height = pixels.y / m.scale;
        m.left = std::max(0.f, 0.5f * (pixels.x - kCanvasWidth * m.scale));
        return m;
    }
    glm::vec2 to_pixels(glm::vec2 canvas) const { return canvas * scale + glm::vec2(left, 0.f); }
    // From a screen point in top-left pixels (what Camera::world_to_screen gives).
    glm::vec2 from_screen(glm::vec2 pixels) const { return (pixels - glm::vec2(left, 0.f)) / scale; }
};

enum class UiKind : std::uint8_t { Quad, NineSlice, Text, Fill, PushClip, PopClip };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial };
enum class TextAlign : std::uint8_t { Left, Center, Right };

struct DirectionalLight {
    glm::vec3 direction = glm::normalize(glm::vec3(-0.35f, -1.f, 0.45f));  // the way the light travels
    Color color{1.f, 0.97f, 0.9f, 1.f};
    Color ambient{0.42f, 0.45f, 0.52f, 1.f};
};

struct ModelInstance {
    ModelId model = kNoModel;
    glm::mat4 world{1.f};
    Color tint{1.f};    // multiplies the model's colours (a hit flash, a frozen blue)
    float flash = 0.f;  // 0..1 blend toward white, for the take-damage blink
    PoseParams pose;
    bool shadow = true;  // a blob under it
};

// Health bars and labels hanging over a world point (the world-space canvases). Sizes and offsets
// are in canvas units so they read the same on every screen.
struct Billboard {
    // Bars and labels keep a fixed size on the screen; a picture keeps its size in the world (it
    // is a panel's button, and is hit where it is drawn).
    enum class Kind : std::uint8_t { Bar, Label, Picture };
    Kind kind = Kind::Bar;
    glm::vec3 world_position{0.f};
    glm::vec2 offset{0.f, 0.f};  // canvas units, y down
    glm::vec2 size{90.f, 12.f};  // bar size
    float fill = 1.f;            // bar value 0..1
    Color fill_color{0.3f, 0.85f, 0.3f, 1.f};
    Color back_color{0.08f, 0.08f, 0.1f, 0.8f};
    std::string text;        // label text
    float text_size = 30.f;  // canvas units
    Color text_color{1.f};
    TextAlign align = TextAlign::Center;      // about the anchor point
    std::string picture;                      // picture resource path
    glm::vec3 half_right{0.f}, half_up{0.f};  // picture: from its centre to its right and top edges, world
    Color picture_color{1.f};
};

// A bar over a world point, drawn with all the others in one batch: the health bars of an army. Its
// size is in world units, so it is about as wide as the troop it stands over at any distance.
struct WorldBar {
    glm::vec3 world_position{0.f};       // the bar's centre
    float width = 0.9f, height = 0.11f;  // world units
    float fill = 1.f;                    // 0..1
    Color fill_color{0.3f, 0.85f, 0.3f, 1.f};
    Color back_color{0.08f, 0.08f, 0.1f, 0.8f};
    float sub_fill = -1.f;  // a thin second bar right under it (a skill's charge), 0..1; < 0 none
    Color sub_color{0.35f, 0.75f, 1.f, 1.f};
    int badge = 0;  // a small number at the bar's left end (the level); 0 none
};

// A short text drawn from the renderer's glyph atlas with all the others in one batch: floating
// damage numbers. Printable ASCII only.
struct ScreenNumber {
    glm::vec2 position{0.f};  // canvas units, origin top-left, y down: the text's centre
    float size = 30.f;        // canvas units (line height)
    Color color{1.f};
    Color outline{0.f, 0.f, 0.f, 0.75f};
    std::array<char, 16> text{};  // zero-terminated

    void set_text(std::string_view s) {
        const std::size_t n = std::min(s.size(), text.size() - 1);
        for (std::size_t i = 0; i < n; ++i) text[i] = s[i];
        text[n] = '\0';
    }
};

enum class ProjectileKind : std::uint8_t { Arrow, FireBall, Shell };

struct Projectile {
    ProjectileKind kind = ProjectileKind::Arrow;
    glm::vec3 position{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // flight direction (need not be unit length)
};

struct World {
    Camera camera;
    DirectionalLight light;
    Color clear_color{0.53f, 0.74f, 0.9f, 1.f};
    bool blob_shadows = true;
    std::vector<ModelInstance> models;
    std::vector<Billboard> billboards;
    std::vector<WorldBar> bars;  // one batch
    std::vector<ParticleBurst> particles;
    std::vector<Projectile> projectiles;

    void clear() {
        models.clear();
        billboards.clear();
        bars.clear();
        particles.clear();
        projectiles.clear();
    }
};

// A 3D view drawn into a texture first (the menus' troop viewers); the UI shows it through the
// texture name "view:<name>".
struct OffscreenView {
    std::string name;
    glm::ivec2 size{512, 512};
    World world;
};

struct Rect {
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;  // canvas units, top-left origin
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

struct UiItem {
    UiKind kind = UiKind::Quad;
    Rect rect;
    std::string texture;               // picture resource path, "view:<name>", or empty for plain colour
    glm::vec4 uv{0.f, 0.f, 1.f, 1.f};  // u0, v0, u1, v1 (v down)
    Color color{1.f};                  // tint, alpha included
    float grey = 0.f;                  // 0 = own colours, 1 = fully grey (locked buttons)
    glm::vec4 border{0.f};             // nine-slice insets left, top, right, bottom in canvas units
    glm::vec4 border_uv{0.f};          // the same insets as texture fractions
    FillMethod fill_method = FillMethod::Horizontal;
    float fill = 1.f;           // 0..1; horizontal fills from the left, radial clockwise from the top
    bool fill_reverse = false;  // from the right / anticlockwise
    std::string text;           // UTF-8
    float text_size = 36.f;     // canvas units (line height)
    TextAlign align = TextAlign::Left;
    bool bold = false;
    Color outline{0.f, 0.f, 0.f, 0.f};  // text outline colour; alpha 0 for none
};

struct UiLayer {
    std::vector<UiItem> items;  // drawn in order, later on top

    UiItem& quad(Rect r, Color c, std::string texture = {});
    UiItem& nine_slice(Rect r, std::string texture, glm::vec4 border, glm::vec4 borderUv, Color c = Color(1.f));
    UiItem& text(Rect r, std::string text, float size, Color c = Color(1.f), TextAlign align = TextAlign::Left);
    UiItem& fill(Rect r, FillMethod method, float amount, Color c, std::string texture = {});
    // Everything between a push and its pop is cut to the rect (scroll views); clips nest.
    void push_clip(Rect r);
    void pop_clip();
    void clear() { items.clear(); }
};

struct RenderList {
    World world;
    std::vector<OffscreenView> views;
    std::vector<ScreenNumber> numbers;  // one batch, over the world and under the screen's UI
    UiLayer ui;

    void clear() {
        world.clear();
        views.clear();
        numbers.clear();
        ui.clear();
    }
};

// What a backend reports after a frame (the dev overlay shows it).
struct FrameStats {
    int draw_calls = 0;
    int instances = 0;
    int triangles = 0;
    int particles = 0;
    int ui_items = 0;
};

}  // namespace engine::render
