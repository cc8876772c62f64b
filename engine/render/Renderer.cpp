#include "engine/render/Renderer.h"

#include <set>

namespace engine::render {

glm::vec2 estimate_text_size(std::string_view utf8, float size) {
    int glyphs = 0;
    for (unsigned char ch : utf8)
        if ((ch & 0xC0) != 0x80) ++glyphs;  // count code points, not bytes
    return {static_cast<float>(glyphs) * size * 0.55f, size};
}

void NullRenderer::render(const RenderList& list) {
    // The same batching rule as a real backend: one draw per model kind.
    std::set<ModelId> kinds;
    for (const auto& m : list.world.models) kinds.insert(m.model);
    mStats = {};
    mStats.draw_calls = static_cast<int>(kinds.size());
    mStats.instances = static_cast<int>(list.world.models.size());
    mStats.ui_items = static_cast<int>(list.ui.items.size());
}

}  // namespace engine::render
