#include "engine/ui/CanvasGroup.h"

#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

GroupState group_state_of(const Entity& e) {
    GroupState s;
    for (const Transform* t = &e.transform(); t; t = t->parent()) {
        const Entity& x = t->entity();
        // The components of each object in turn, as get_components finds them, without a list
        // made for each (every button asks this for its tint every frame).
        for (const auto& comp : x.components()) {
            if (comp->is_destroying()) continue;
            const CanvasGroup* g = detail::component_cast<CanvasGroup>(comp.get());
            if (!g || !g->enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocks_raycasts = s.blocks_raycasts && g->blocks_raycasts;
            if (g->ignore_parent_groups) return s;
        }
        if (const Canvas* c = x.get_component<Canvas>(); c && c->is_root()) break;
    }
    return s;
}

}  // namespace engine::ui
