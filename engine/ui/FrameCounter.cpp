/*
 * Shows or hides a text with the developer overlay and, while shown, rewrites it as the prefix
 * plus frames per second.
 */
#include "engine/ui/FrameCounter.h"

#include <string>

#include "engine/core/DevOverlay.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void update_frame_counter(Text& text, std::string_view prefix) {
    const bool shown = DevOverlay::is_shown(text.engine());
    if (text.entity().active_self() != shown) text.entity().set_active(shown);
    if (!shown) return;
    const float dt = text.engine().clock().unscaled_delta_time();
    std::string shownText(prefix);
    // Cut to a whole number: 0.0167 s reads 59; a zero step reads 0.
    shownText += std::to_string(dt > 0.f ? static_cast<int>(1.f / dt) : 0);
    text.set_text(std::move(shownText));
}

}  // namespace engine::ui
