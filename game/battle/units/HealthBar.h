#pragma once
#include "engine/core/Behaviour.h"

// Marks the health-bar object of a troop; it has no behaviour of its own.
class HealthBar : public engine::Behaviour {};
