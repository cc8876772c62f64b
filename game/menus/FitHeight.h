#pragma once
// Shrinks a page's content to the canvas when the canvas is shorter than the content was laid out
// for. The canvas is 1080 units wide whatever the window, so a wide window (a desktop monitor)
// leaves only ~600 units of height: the content then scales down about its pivot, whole and
// readable, instead of running off the bottom of the screen. On a phone it stays at full size.
// The node keeps its own layout: a page pinned to the top has its pivot there, a panel or column
// kept in the middle is a node of its design size anchored and pivoted at the centre.
#include "engine/core/Behaviour.h"

class FitHeight : public engine::Behaviour {
public:
    float mDesignHeight = 1920.f;  // canvas units the content needs
    float mMargin = 0.f;           // kept free above and below, canvas units

    // The scale for a canvas of `canvasHeight` units.
    float ScaleFor(float canvasHeight) const;

protected:
    void on_enable() override { Apply(); }
    void late_tick() override { Apply(); }

private:
    void Apply();
};
