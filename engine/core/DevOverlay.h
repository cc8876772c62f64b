#pragma once
// Whether the developer overlay is up. The desktop backend shows its overlay (frame times, draw
// calls) when F3 is pressed and keeps this flag with it, so the game can keep its own developer
// readouts (a frame counter) to the same switch; headless runs never turn it on.
#include "engine/core/Engine.h"

namespace engine {

class DevOverlay : public Service {
public:
    explicit DevOverlay(Engine&) {}

    bool shown = false;

    // False when nothing ever made the service: no overlay.
    static bool is_shown(const Engine& e) {
        const DevOverlay* o = e.find_service<DevOverlay>();
        return o && o->shown;
    }
};

}  // namespace engine
