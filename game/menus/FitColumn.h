#pragma once
// Keeps a page's column of a fixed design size whole on any screen. The canvas is 1080 units wide
// and as tall as the screen lets it be: a phone held upright gives 1920 and more, a wide window
// barely 600. The column is scaled down (never up) to fit its parent and centred in it, so a phone
// shows it at its own size and a wide window shows it whole in the middle rather than cut.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

class FitColumn : public engine::Behaviour {
public:
    glm::vec2 design_size{1080.f, 1920.f};

    // The scale that fits the design size into a parent of `parent` size.
    static float ScaleFor(glm::vec2 design, glm::vec2 parent);
    void Fit();

protected:
    void on_enable() override { Fit(); }
    void tick() override { Fit(); }
};
