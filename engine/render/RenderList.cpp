/*
 * Appends items to a layer in paint order. The builders that return a reference let the caller set
 * fields their arguments leave out, such as outline or uv; use it before the next append, which
 * may reallocate the vector.
 */
#include "engine/render/RenderList.h"

namespace engine::render {

UiItem& UiLayer::quad(Rect r, Color c, std::string texture) {
    UiItem& it = items.emplace_back();
    it.kind = UiKind::Quad;
    it.rect = r;
    it.color = c;
    it.texture = std::move(texture);
    return it;
}

UiItem& UiLayer::nine_slice(Rect r, std::string texture, glm::vec4 border, glm::vec4 borderUv, Color c) {
    UiItem& it = quad(r, c, std::move(texture));
    it.kind = UiKind::NineSlice;
    it.border = border;
    it.border_uv = borderUv;
    return it;
}

UiItem& UiLayer::text(Rect r, std::string s, float size, Color c, TextAlign align) {
    UiItem& it = items.emplace_back();
    it.kind = UiKind::Text;
    it.rect = r;
    it.text = std::move(s);
    it.text_size = size;
    it.color = c;
    it.align = align;
    return it;
}

UiItem& UiLayer::fill(Rect r, FillMethod method, float amount, Color c, std::string texture) {
    UiItem& it = quad(r, c, std::move(texture));
    it.kind = UiKind::Fill;
    it.fill_method = method;
    it.fill = amount;
    return it;
}

void UiLayer::push_clip(Rect r) {
    UiItem& it = items.emplace_back();
    it.kind = UiKind::PushClip;
    it.rect = r;
}

// Carries no rect: it ends the latest clip still open, so pushes and pops must pair up in item
// order.
void UiLayer::pop_clip() { items.emplace_back().kind = UiKind::PopClip; }

}  // namespace engine::render
