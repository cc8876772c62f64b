#pragma once
// The widget kit in one include, and builders for the trees scene and template code assembles.
//
//   Entity* canvas = ui::make_canvas(engine, "MainCanVas");
//   Entity* panel = ui::make_node(engine, "Panel", &canvas->transform(), ui::NodeSpec::stretch());
//   auto* btn = ui::make_node(engine, "Play", &panel->transform(), {.size = {300, 120}, .pos = {0, -400}});
//   btn->add_component<ui::Image>("UI/ButtonGreen");
//   btn->add_component<ui::Button>()->on_click.add([] { ... });
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTween.h"

#include <string>

namespace engine::ui {

struct NodeSpec {
    glm::vec2 anchor_min{0.5f};
    glm::vec2 anchor_max{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 size{100.f};  // size delta
    glm::vec2 pos{0.f};     // anchored position

    // Fills the parent (optionally inset by a margin on every side).
    static NodeSpec stretch(float margin = 0.f) {
        return {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-2.f * margin, -2.f * margin}, {0.f, 0.f}};
    }
};

// Adds (or reuses) the node of an entity and lays it out as described.
RectTransform* add_node(Entity& e, const NodeSpec& nodeSpec = {});
// A new entity with a node under `parent`.
Entity* make_node(Engine& engine, std::string name, Transform* parent, const NodeSpec& nodeSpec = {});
// A screen canvas (root node included).
Entity* make_canvas(Engine& engine, std::string name, int sortOrder = 0, Transform* parent = nullptr);
// A world canvas of `size` canvas units, `unitsPerWorld` canvas units to a world unit, under a
// scene object (a troop's health bar canvas).
Entity* make_world_canvas(Engine& engine, std::string name, Transform* parent, glm::vec2 size, float unitsPerWorld = 100.f);

}  // namespace engine::ui
