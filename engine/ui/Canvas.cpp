#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

Canvas* Canvas::root() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->entity().get_component<Canvas>()) top = c;
    return top;
}

int Canvas::effective_sort_order() const {
    if (is_batch_root()) return sort_order;
    // A nested canvas without its own sort draws with the batch it sits in.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->entity().get_component<Canvas>())
            if (c->is_batch_root()) return c->sort_order;
    return sort_order;
}

float Canvas::scale_factor_for(glm::ivec2 screen) {
    if (screen.x <= 0) return 1.f;
    const float byWidth = static_cast<float>(screen.x) / kReferenceWidth;
    // A screen wider than the phone (a desktop window, a tablet on its side) would squash the
    // portrait layout into a strip; its height decides instead and the layout stands in a centred
    // column, the world filling the screen around it.
    return screen.y > 0 ? std::min(byWidth, static_cast<float>(screen.y) / kReferenceHeight) : byWidth;
}

float Canvas::left_for(glm::ivec2 screen) {
    return std::max(0.f, 0.5f * (static_cast<float>(screen.x) - kReferenceWidth * scale_factor_for(screen)));
}

glm::vec2 Canvas::canvas_size_for(glm::ivec2 screen) {
    float s = scale_factor_for(screen);
    return {kReferenceWidth, screen.y > 0 ? static_cast<float>(screen.y) / s : kReferenceHeight};
}

float Canvas::scale_factor() const { return scale_factor_for(engine().screen_size()); }

glm::vec2 Canvas::canvas_size() const {
    const Canvas* r = root();
    if (r->render_mode == RenderMode::WorldSpace) {
        const RectTransform* rt = RectTransform::of(r->entity());
        return rt ? rt->size_delta() : glm::vec2(0.f);
    }
    return canvas_size_for(engine().screen_size());
}

glm::vec2 Canvas::screen_to_canvas(glm::vec2 px) const {
    float s = scale_factor();
    float h = static_cast<float>(engine().screen_size().y);
    return {(px.x - left_for(engine().screen_size())) / s, (h - px.y) / s};
}

glm::vec2 Canvas::canvas_to_screen(glm::vec2 c) const {
    float s = scale_factor();
    float h = static_cast<float>(engine().screen_size().y);
    return {c.x * s + left_for(engine().screen_size()), h - c.y * s};
}

std::optional<glm::vec2> Canvas::world_to_canvas(const glm::vec3& world, const Camera* cam) const {
    if (!cam) cam = Camera::main();
    if (!cam) return std::nullopt;
    glm::vec3 p = cam->world_to_screen(world);
    if (p.z <= 0.f) return std::nullopt;
    return screen_to_canvas(glm::vec2(p));
}

Camera* Canvas::camera() const {
    if (Camera* c = root()->world_camera.get()) return c;
    return Camera::main();
}

void Canvas::on_create() {
    engine().service<UiSystem>();
    transform().set_ui_node();
}
void Canvas::on_enable() {
    // Changes made while it was away were not looked at.
    mLayoutDirty = true;
    engine().service<UiSystem>().add_canvas(this);
}
void Canvas::on_disable() {
    if (auto* s = engine().find_service<UiSystem>()) s->remove_canvas(this);
}
void Canvas::on_destroy() {
    if (auto* s = engine().find_service<UiSystem>()) s->remove_canvas(this);
}

void FaceCamera::late_tick() {
    Camera* cam = camera.get();
    if (!cam) cam = Camera::main();
    if (!cam) return;
    // Parallel to the screen rather than looking at the eye: bars side by side stay in one line.
    transform().set_rotation(cam->transform().rotation());
}

}  // namespace engine::ui
