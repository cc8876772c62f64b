/*
 * Assembles widget trees from code: each builder creates an entity through the engine, gives it a
 * RectTransform and, for canvases, a Canvas component. Plain nodes take their placement from a
 * NodeSpec, while canvas roots set their own.
 */
#include "engine/ui/Ui.h"

#include "engine/core/Entity.h"

namespace engine::ui {

RectTransform* add_node(Entity& e, const NodeSpec& s) {
    RectTransform* rt = RectTransform::of(e);
    // An existing node is reused because the layout walk reads only an entity's first
    // RectTransform.
    if (!rt) rt = e.add_component<RectTransform>();
    rt->set_anchors(s.anchor_min, s.anchor_max);
    rt->set_pivot(s.pivot);
    rt->set_size_delta(s.size);
    rt->set_anchored_position(s.pos);
    return rt;
}

Entity* make_node(Engine& engine, std::string name, Transform* parent, const NodeSpec& nodeSpec) {
    Entity* e = engine.create(std::move(name), parent);
    add_node(*e, nodeSpec);
    return e;
}

Entity* make_canvas(Engine& engine, std::string name, int sortOrder, Transform* parent) {
    Entity* e = engine.create(std::move(name), parent);
    auto* rt = e->add_component<RectTransform>();
    rt->set_anchors({0.f, 0.f}, {0.f, 0.f});
    rt->set_pivot({0.5f, 0.5f});
    rt->set_size_delta(Canvas::canvas_size_for(engine.screen_size()));
    auto* c = e->add_component<Canvas>();
    c->sort_order = sortOrder;
    return e;
}

Entity* make_world_canvas(Engine& engine, std::string name, Transform* parent, glm::vec2 size, float unitsPerWorld) {
    Entity* e = engine.create(std::move(name), parent);
    auto* rt = e->add_component<RectTransform>();
    rt->set_pivot({0.5f, 0.5f});
    rt->set_size_delta(size);
    auto* c = e->add_component<Canvas>();
    c->render_mode = RenderMode::WorldSpace;
    // At 100 units per world unit the scale is 0.01, so a canvas 200 units wide spans 2 world
    // units under an unscaled parent. Zero or a negative value falls back to scale 1, which avoids
    // dividing by zero.
    float s = unitsPerWorld > 0.f ? 1.f / unitsPerWorld : 1.f;
    e->transform().set_local_scale(glm::vec3(s));
    return e;
}

}  // namespace engine::ui
