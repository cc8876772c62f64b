#include "platform/headless/NullRenderer.h"

#include "platform/headless/FixedTextMeasure.h"

#include <set>

namespace engine::headless {

void NullRenderer::render(const render::RenderList& list) {
    // The same batching rule as a real backend: one draw per model kind.
    std::set<render::ModelId> kinds;
    for (const auto& m : list.world.models) kinds.insert(m.model);
    mStats = {};
    mStats.draw_calls = static_cast<int>(kinds.size());
    mStats.instances = static_cast<int>(list.world.models.size());
    mStats.ui_items = static_cast<int>(list.ui.items.size());
}

glm::vec2 NullRenderer::measure_text(std::string_view text, float size, bool bold) const { return fixed_text_size(text, size, bold); }

}  // namespace engine::headless
