/*
 * Flattens the widget trees into draw records. For each canvas batch in draw order it walks the
 * graphics, drops those that would show nothing, and turns each node's matrix and rect into a
 * scaled box, a rotation and a pivot. Layout works y up while the records are y down, so every
 * rect is flipped on its way out; screen items then get pixel rects and world items get world
 * corners.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWalk.h"

#include <cmath>

namespace engine::ui {

namespace {

// Tries the concrete graphic types in turn and copies what that type draws with. A graphic of
// another type keeps the item's defaults, an Image with no texture.
void fill_graphic_fields(Graphic& g, UiDrawItem& it) {
    if (auto* img = dynamic_cast<Image*>(&g)) {
        it.kind = UiDrawItem::Kind::Image;
        it.texture = img->sprite;
        it.image_type = img->type;
        it.fill_method = img->fill_method;
        // Only a Filled image is cut by its fill amount; for other types 1 keeps the whole rect.
        it.fill = img->type == ImageType::Filled ? img->fill_amount() : 1.f;
        it.fill_origin = img->fill_origin;
        it.fill_clockwise = img->fill_clockwise;
        it.preserve_aspect = img->preserve_aspect;
        it.slice_border = img->slice_border;
    } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
        it.kind = UiDrawItem::Kind::RawImage;
        it.texture = raw->texture_name();
        // uv_rect holds a corner and a size, the item two corners: (0.25, 0, 0.5, 1) becomes
        // (0.25, 0, 0.75, 1).
        it.uv = {raw->uv_rect.x, raw->uv_rect.y, raw->uv_rect.x + raw->uv_rect.z, raw->uv_rect.y + raw->uv_rect.w};
    } else if (auto* txt = dynamic_cast<Text*>(&g)) {
        it.kind = UiDrawItem::Kind::Text;
        it.text = txt->text;
        it.alignment = txt->alignment;
        it.bold = txt->bold;
        it.outline = txt->outline;
    }
}

}  // namespace

void collect_draw_items(Engine& engine, UiDrawList& out, const CollectOptions& opts) {
    auto& ui = engine.service<UiSystem>();
    const glm::ivec2 screen = engine.screen_size();
    const float scale = Canvas::scale_factor_for(screen);
    const glm::vec2 canvasSize = Canvas::canvas_size_for(screen);
    out.canvas_scale = scale;
    out.canvas_size = canvasSize;
    for (Canvas* batch : ui.draw_order()) {
        Canvas* root = batch->root();
        const bool world = root->render_mode == RenderMode::WorldSpace;
        if (world ? !opts.world_space : !opts.screen_space) continue;
        // Canvas space is y up from the bottom; items are y down from the top of their canvas.
        const RectTransform* rootRt = RectTransform::of(root->entity());
        // A world root is measured in its own rect, whose origin need not be a corner, so top and
        // left are taken from it; without a node the rect is empty.
        const UiRect rootRect = world ? (rootRt ? rootRt->local_rect() : UiRect{}) : UiRect{{0.f, 0.f}, canvasSize};
        const float top = rootRect.max().y;
        const float left = rootRect.min.x;
        const glm::mat4 rootWorld = world ? root->transform().local_to_world() : glm::mat4(1.f);
        // The upper edge becomes the new minimum: with top at 1920, a rect from y 100 to 150
        // starts at 1770 and keeps its height of 50.
        auto flip = [&](const UiRect& r) { return UiRect{{r.min.x - left, top - r.max().y}, r.size}; };
        const float screenLeft = Canvas::left_for(screen);
        // The left offset is already in pixels, so it is added after scaling and only to the
        // position.
        auto pixels = [&](const UiRect& r) { return UiRect{r.min * scale + glm::vec2(screenLeft, 0.f), r.size * scale}; };

        detail::walk_batch(*batch, [&](Graphic& g, const detail::WalkState& st) {
            const RectTransform* rt = g.rect_transform();
            if (!rt) return;
            glm::vec4 color = g.color * g.tint();
            color.r *= st.bright;
            color.g *= st.bright;
            color.b *= st.bright;
            color.a *= st.alpha;
            // Tested after the group alpha is multiplied in, so a graphic inside a fully faded
            // group is dropped too.
            if (color.a <= 0.f) return;
            if (auto* t = dynamic_cast<Text*>(&g); t && t->text.empty()) return;
            const UiRect local = st.rect;
            const UiRect box = detail::transform_rect(st.matrix, local);
            // Box and clip are both still y up here; the clip is flipped only when it is stored in
            // the item.
            if (st.has_clip && !box.overlaps(st.clip)) return;

            UiDrawItem it;
            fill_graphic_fields(g, it);
            it.color = color;
            it.grey = g.grey;
            it.sort_order = batch->sort_order;
            it.world_space = world;
            // The rect before rotation: scaled about the pivot, then turned by `rotation`.
            const glm::vec2 pivot = glm::vec2(st.matrix * glm::vec4(0.f, 0.f, 0.f, 1.f));
            // The length of a matrix column is the scale along that axis whatever the rotation. A
            // node scaled by 2 and turned 90 degrees has the first column (0, 2, 0): length 2, and
            // atan2(2, 0) gives the 90 degrees.
            const float sx = glm::length(glm::vec3(st.matrix[0]));
            const float sy = glm::length(glm::vec3(st.matrix[1]));
            it.rotation = glm::degrees(std::atan2(st.matrix[0][1], st.matrix[0][0]));
            // The local rect is relative to the pivot: with the pivot at (500, 300), a local
            // minimum of (-50, -20) and scale 2, the box starts at (400, 260).
            UiRect unrotated{pivot + local.min * glm::vec2(sx, sy), local.size * glm::vec2(sx, sy)};
            it.slice_scale = {sx, sy};
            it.rect = flip(unrotated);
            if (auto* t = dynamic_cast<Text*>(&g)) {
                // Laid out in the node's own units, drawn through its scale. A label over the world
                // hangs from its point (the renderer draws it as a billboard), its box bounds nothing.
                const TextLayout& lay = t->layout_in(world ? glm::vec2(0.f) : local.size);
                const glm::vec2 s(sx, sy);
                it.font_size = lay.font_size * sy;
                it.lines.reserve(lay.lines.size());
                // Line offsets are added to the flipped rect's minimum, its top-left corner, so
                // this must run after it.rect is set.
                for (const TextLine& line : lay.lines)
                    if (!line.text.empty())
                        it.lines.push_back({line.text, {it.rect.min + line.offset * s, glm::vec2(line.width, lay.line_height) * s}});
            }
            it.pivot = {pivot.x - left, top - pivot.y};
            if (st.has_clip) {
                it.has_clip = true;
                it.clip = flip(st.clip);
            }
            if (!world) {
                it.screen = pixels(it.rect);
                if (it.has_clip) it.screen_clip = pixels(it.clip);
            } else {
                // The corners pass through the whole matrix, so they already contain the turn that
                // rect leaves to rotation.
                const glm::mat4 m = rootWorld * st.matrix;
                const glm::vec2 c[4] = {local.min, {local.max().x, local.min.y}, local.max(), {local.min.x, local.max().y}};
                for (int i = 0; i < 4; ++i) it.world_corners[static_cast<std::size_t>(i)] = glm::vec3(m * glm::vec4(c[i], 0.f, 1.f));
            }
            out.items.push_back(std::move(it));
        });
    }
}

}  // namespace engine::ui
