#pragma once
// The radius of a skill effect (the mage's lightning and frost), read by the skills when they look
// for enemies around the aimed point.
#include "engine/core/Behaviour.h"

class VFXRangeTest : public engine::Behaviour {
public:
    float range = 5.f;  // world units
};
