#pragma once
// A frame counter for the screens that carry one: a developer readout, shown only while the
// developer overlay is up (F3 in the window), counted from the real frame time so a paused game
// (time scale 0) still reads right.
#include <string_view>

namespace engine::ui {

class Text;

void update_frame_counter(Text& text, std::string_view prefix = {});

}  // namespace engine::ui
