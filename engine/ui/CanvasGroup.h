#pragma once
// Fades and locks a whole subtree at once: alpha multiplies every graphic below it; interactable
// off greys out and disables every button below; blocks_raycasts off lets touches pass through the
// subtree to whatever lies underneath. Nested groups combine unless one ignores its parents.
#include "engine/core/Behaviour.h"

namespace engine::ui {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocks_raycasts = true;
    bool ignore_parent_groups = false;
};

// The combined effect of every enabled group from an entity up to its canvas root.
struct GroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocks_raycasts = true;
};
GroupState group_state_of(const Entity& e);

}  // namespace engine::ui
