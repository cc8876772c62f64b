/*
 * Formats the frame's statistics into four lines and appends them to the UI as text on a dark
 * panel. Being ordinary UI items, they are drawn over whatever the layer already holds.
 */
#include "platform/sdl/DevOverlay.h"

#include <cstdio>

namespace platform::sdl {

using namespace engine::render;

std::vector<std::string> overlay_lines(const OverlayStats& s) {
    char buf[128];
    std::vector<std::string> out;
    // Before the first measured frame frame_ms is 0, and the rate shows as 0 rather than infinity;
    // 16.67 ms gives 60.
    const double fps = s.frame_ms > 0.0 ? 1000.0 / s.frame_ms : 0.0;
    std::snprintf(buf, sizeof buf, "frame %.2f ms (%.0f fps), %d steps", s.frame_ms, fps, s.steps);
    out.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "draw calls %d, instances %d", s.render.draw_calls, s.render.instances);
    out.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "triangles %d, particles %d, ui %d", s.render.triangles, s.render.particles, s.render.ui_items);
    out.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "objects %zu, models %zu, agents %d", s.objects, s.models, s.agents);
    out.emplace_back(buf);
    return out;
}

void append_overlay(UiLayer& ui, const OverlayStats& s) {
    const auto lines = overlay_lines(s);
    constexpr float kLine = 34.f, kPad = 12.f;
    // The panel grows with the text: four lines make 2 * 12 + 4 * 34 = 160 units.
    ui.quad({0.f, 0.f, 640.f, kPad * 2 + kLine * static_cast<float>(lines.size())}, Color(0.f, 0.f, 0.f, 0.62f));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        UiItem& t = ui.text({kPad, kPad + kLine * static_cast<float>(i), 620.f, kLine}, lines[i], 28.f, rgb(0xb8ff9c));
        t.outline = Color(0.f, 0.f, 0.f, 0.8f);
    }
}

}  // namespace platform::sdl
