/*
 * Turns the live scene into the frame's render list. In each AfterLateTick phase, while enabled,
 * fill() empties the list, picks the cameras and light, then adds models, particles, projectiles,
 * world canvases and screen UI, and last runs the registered sources. Model ids, picture sizes and
 * warnings already given are kept between frames, so a bad asset costs one attempt and one log
 * line. While a renderer is attached its text measure serves the UI's layout, and the former
 * measure is put back on detaching.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/io/Resources.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/Pose.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

using namespace engine::render;

// Attack and skill states match by prefix, so "Atk2" gives Attack, while the others must match
// whole: "Running" is not "Run" and falls through to Idle, as does any unknown name.
PoseState pose_state_for(std::string_view s) {
    auto starts = [&](std::string_view p) { return s.substr(0, p.size()) == p; };
    if (s == "Run") return PoseState::Run;
    if (starts("Atk")) return PoseState::Attack;
    if (s == "TakeDame") return PoseState::TakeDamage;
    if (s == "Die") return PoseState::Die;
    if (s == "Victory") return PoseState::Victory;
    if (s == "Def") return PoseState::Defend;
    if (starts("Skill")) return PoseState::Skill;
    return PoseState::Idle;
}

// Without an animator the pose is Idle, timed by the caller's clock. With one, the state's name
// picks the pose and the clip's progress gives its time.
PoseParams pose_from_animator(const anim::Animator* a, float idleTime) {
    PoseParams p;
    if (!a) {
        p.time = idleTime;
        return p;
    }
    const anim::StateMachine& m = a->machine();
    p.state = pose_state_for(m.current_state_name());
    // The clip's normalised time back in seconds, so a pose and its clip end together.
    const float speed = m.current_speed();
    // Half-way through a 1.2 s clip at speed 2 this is 0.5 * 1.2 = 0.6 clip seconds, then 0.6 / 2
    // = 0.3 s of play. A speed of zero or less skips the division and leaves clip seconds.
    const double clipSeconds = m.normalized_time() * static_cast<double>(m.current_state().length);
    p.time = static_cast<float>(speed > 0.f ? clipSeconds / speed : clipSeconds);
    if ((p.state == PoseState::Attack || p.state == PoseState::Skill) && m.has_parameter("AtkSpd")) {
        // A parameter of zero or less falls back to rate 1, so the pose never gets a stopped or
        // backward rate.
        const float r = m.get_float("AtkSpd");
        p.rate = r > 0.f ? r : 1.f;
    }
    return p;
}

// Reads just the first 24 bytes: the 8-byte signature, a 4-byte chunk length, the IHDR tag at 12,
// then width at 16 and height at 20. A file that is missing, shorter or not a PNG gives {0, 0},
// which callers take as "size unknown".
glm::ivec2 png_size(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, h) || h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return {0, 0};
    // PNG stores integers with the highest byte first: bytes 0, 0, 2, 0 give 2 << 8 = 512,
    // whatever the machine's own byte order.
    auto be = [&](int o) { return static_cast<int>((h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]); };
    return {be(16), be(20)};
}

namespace {

Rect to_rect(const ui::UiRect& r) { return {r.min.x, r.min.y, r.size.x, r.size.y}; }

// Keeps the column of a nine-way anchor and drops its row; whatever is neither centre nor right
// counts as left.
TextAlign horizontal(ui::TextAnchor a) {
    switch (a) {
        case ui::TextAnchor::UpperCenter:
        case ui::TextAnchor::MiddleCenter:
        case ui::TextAnchor::LowerCenter:
            return TextAlign::Center;
        case ui::TextAnchor::UpperRight:
        case ui::TextAnchor::MiddleRight:
        case ui::TextAnchor::LowerRight:
            return TextAlign::Right;
        default:
            return TextAlign::Left;
    }
}

// The share of a box's width that lies left of its anchor point, used to find the anchor and then
// to rebuild a box around it.
float horizontal_fraction(TextAlign a) { return a == TextAlign::Left ? 0.f : a == TextAlign::Center ? 0.5f : 1.f; }

// Exact float comparison is enough here: rects that differ by a hair only cost one more pop and
// push.
bool same_rect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

}  // namespace

// Converts clips held per item into push and pop commands. At most one clip is open at a time, and
// a run of items with the same rect shares it: clips A, A, B, none become push A, pop, push B,
// pop. World-space items are skipped before they can touch the clip state.
void append_ui_items(const ui::UiDrawList& in, UiLayer& out, const PictureSizeFn& pictureSize) {
    bool clipped = false;
    Rect clip;
    for (const ui::UiDrawItem& d : in.items) {
        if (d.world_space) continue;
        const Rect want = d.has_clip ? to_rect(d.clip) : Rect{};
        // The old clip must close before the new one opens; otherwise the two would nest and the
        // new items would also be cut to the old rect.
        if (clipped && (!d.has_clip || !same_rect(want, clip))) {
            out.pop_clip();
            clipped = false;
        }
        if (d.has_clip && !clipped) {
            out.push_clip(want);
            clip = want;
            clipped = true;
        }
        Rect r = to_rect(d.rect);
        const Color color(d.color);
        if (d.kind == ui::UiDrawItem::Kind::Text) {
            // One item a line, centred in its rect by the backend. The rect spans the text's box
            // (a line wider than the box keeps its own width), so the line is anchored where the
            // layout put it and the backend narrows it only if its fonts draw it wider than the box.
            const TextAlign align = horizontal(d.alignment);
            const float ax = horizontal_fraction(align);
            for (const ui::UiDrawItem::Line& line : d.lines) {
                const Rect lr = to_rect(line.rect);
                const float anchor = lr.x + lr.w * ax;
                const float w = std::max(r.w, lr.w);
                UiItem& t = out.text({anchor - w * ax, lr.y, w, lr.h}, line.text, d.font_size, color, align);
                t.bold = d.bold;
                t.outline = Color(d.outline);
            }
            continue;
        }
        glm::ivec2 px{0};
        // A "view:" texture names an offscreen view, not a picture file, so it is not looked up. A
        // size left at zero turns off the aspect fit and keeps the slice fractions at zero.
        if (!d.texture.empty() && pictureSize && d.texture.rfind("view:", 0) != 0) px = pictureSize(d.texture);
        if (d.kind == ui::UiDrawItem::Kind::Image && d.preserve_aspect && px.x > 0 && px.y > 0 && r.w > 0.f && r.h > 0.f) {
            const float aspect = static_cast<float>(px.x) / static_cast<float>(px.y);
            // Shrinks the longer side and centres the result: a 50x50 picture in a 200x100 rect
            // has aspect 1 against 2, so it is drawn 100 wide and moved right by 50. The size
            // checks above keep both divisions away from zero.
            if (r.w / r.h > aspect) {
                const float w = r.h * aspect;
                r = {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
            } else {
                const float h = r.w / aspect;
                r = {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
            }
        }
        UiItem* item = nullptr;
        if (d.kind == ui::UiDrawItem::Kind::Image && d.image_type == ui::ImageType::Sliced && !d.texture.empty()) {
            // Borders come left, bottom, right, top from the widget; the backend wants them left,
            // top, right, bottom, and as picture fractions measured on the picture's pixels.
            const glm::vec4 b(d.slice_border.x, d.slice_border.w, d.slice_border.z, d.slice_border.y);
            // A 16-pixel border on a picture 64 wide gives 0.25. The cap of 0.5 keeps opposite
            // insets from crossing in the middle of the picture.
            glm::vec4 buv(0.f);
            if (px.x > 0 && px.y > 0)
                buv = glm::min(glm::vec4(b.x / static_cast<float>(px.x), b.y / static_cast<float>(px.y), b.z / static_cast<float>(px.x),
                                         b.w / static_cast<float>(px.y)),
                               glm::vec4(0.5f));
            // The slice scale applies to the insets on the canvas only, x to left and right, y to
            // top and bottom. The fractions stay unscaled because they measure the picture itself.
            item = &out.nine_slice(r, d.texture, b * glm::vec4(d.slice_scale, d.slice_scale), buv, color);
        } else if (d.kind == ui::UiDrawItem::Kind::Image && d.image_type == ui::ImageType::Filled) {
            FillMethod m = FillMethod::Horizontal;
            bool reverse = false;
            // The list has one reverse flag instead of named origins: Right, Top and anticlockwise
            // set it, and the other origins leave the method's default direction.
            switch (d.fill_method) {
                case ui::FillMethod::Horizontal:
                    reverse = d.fill_origin == ui::fill_origin::Right;
                    break;
                case ui::FillMethod::Vertical:
                    m = FillMethod::Vertical;
                    reverse = d.fill_origin == ui::fill_origin::Top;
                    break;
                case ui::FillMethod::Radial360:
                    m = FillMethod::Radial;
                    reverse = !d.fill_clockwise;
                    break;
            }
            item = &out.fill(r, m, d.fill, color, d.texture);
            item->fill_reverse = reverse;
        } else {
            item = &out.quad(r, color, d.texture);
        }
        // Shared by all three picture branches; text has already gone on to the next item. The
        // pointer is still good because nothing was appended since it was taken.
        item->uv = d.uv;
        item->grey = d.grey;
    }
    // Closes the last run, or whatever is appended to the layer afterwards, such as a source's
    // items, would be cut to it.
    if (clipped) out.pop_clip();
}

SceneRenderer::SceneRenderer(Engine& engine) : mEngine(engine), mUi(std::make_unique<ui::UiDrawList>()) {
    // The UI lays itself out in the same phase; being made first, its hook runs before ours, so the
    // list shows this frame's rects.
    mEngine.service<ui::UiSystem>();
    // The lambda holds this object's pointer, so the hook id is kept for the destructor to remove
    // it. While disabled the list is not cleared either and keeps its last contents.
    mHook = mEngine.add_phase_hook(Phase::AfterLateTick, [this] {
        if (enabled) fill();
    });
}

SceneRenderer::~SceneRenderer() {
    // The hook goes first so that no later phase can call into a destroyed object. The measure is
    // restored only if a renderer is still attached, since detaching has already done it.
    mEngine.remove_phase_hook(mHook);
    // The renderer may go before the engine: its measure must not outlive this link to it.
    if (mRenderer)
        if (auto* measure = mEngine.find_service<ui::TextMeasure>()) measure->set(std::move(mMeasureBefore));
}

// The library is not owned and must outlive its use here; null returns to the built-in one. Set it
// before models are first drawn, as each ModelRenderer keeps the id it got until its model name
// changes.
void SceneRenderer::set_model_library(ModelLibrary* library) { mModels = library; }

// Ids come from a rising counter, so a stale id does not match a source added later. The source
// runs at the end of every fill until it is removed.
int SceneRenderer::add_source(Source source) {
    const int id = mNextSource++;
    mSources.emplace_back(id, std::move(source));
    return id;
}

void SceneRenderer::remove_source(int id) {
    std::erase_if(mSources, [id](const auto& s) { return s.first == id; });
}

// A library that was set wins; otherwise one over the content folder is made on first need and
// kept.
ModelLibrary& SceneRenderer::models() {
    if (mModels) return *mModels;
    if (!mOwnModels) mOwnModels = std::make_unique<ModelLibrary>(resources::content_root());
    return *mOwnModels;
}

// The former measure is saved only when going from no renderer to one, so swapping renderer A for
// B does not save A's measure as the one to restore. Null detaches. The measure holds the raw
// pointer, so detach a renderer before destroying it.
void SceneRenderer::attach_renderer(Renderer* renderer) {
    auto& measure = mEngine.service<ui::TextMeasure>();
    if (renderer && !mRenderer) mMeasureBefore = measure.get();
    if (renderer)
        measure.set([renderer](std::string_view text, float size, bool bold) { return renderer->measure_text(text, size, bold); });
    else if (mRenderer)
        measure.set(std::move(mMeasureBefore));
    mRenderer = renderer;
}

// insert() reports true only for a new key, which keeps a fault met every frame to a single log
// line.
void SceneRenderer::warn_once(const std::string& key, const std::string& message) {
    if (mWarned.insert(key).second) log::warn(message);
}

// Failures are cached too, as {0, 0}: a missing picture is not looked for on disk each frame, and
// one that appears or changes later keeps its first answer.
glm::ivec2 SceneRenderer::picture_size(const std::string& path) {
    if (auto it = mPictureSizes.find(path); it != mPictureSizes.end()) return it->second;
    glm::ivec2 s{0};
    // Picture paths come from content data: only files inside the content folder are read.
    if (path.find("..") == std::string::npos && !path.empty() && path.front() != '/')
        s = png_size(resources::content_root() / (path + ".png"));
    mPictureSizes.emplace(path, s);
    return s;
}

void SceneRenderer::fill() {
    mList.clear();
    mFilledFrame = mEngine.clock().frame_count();
    World& w = mList.world;

    // The main camera: the first active one tagged "MainCamera", else the first active one;
    // cameras drawing into a texture (the menus' 3D viewers) each get a view of their own.
    engine::Camera* cam = nullptr;
    mViewCameras.clear();
    for (engine::Camera* c : mEngine.find_objects_of_type<engine::Camera>()) {
        if (c->draws_offscreen()) {
            mViewCameras.push_back(c);
            continue;
        }
        // Once a tagged camera is held the rest are passed over. With untagged A, then tagged B
        // and C, A is taken first, B replaces it and C is skipped.
        if (cam && cam->entity().compare_tag("MainCamera")) continue;
        if (!cam || c->entity().compare_tag("MainCamera")) cam = c;
    }
    const auto copyCamera = [](const engine::Camera& from, World& to) {
        render::Camera& rc = to.camera;
        rc.projection = from.orthographic ? Projection::Orthographic : Projection::Perspective;
        rc.position = from.transform().position();
        rc.rotation = from.transform().rotation();
        rc.fov_y_degrees = from.field_of_view;
        rc.ortho_size = from.orthographic_size;
        rc.near_plane = from.near_clip;
        rc.far_plane = from.far_clip;
        to.clear_color = from.clear_color;
    };
    // Clearing the list empties only its vectors, so with no camera this frame the one copied
    // earlier stays, and the mask below lets all layers through. The light likewise keeps its last
    // values when the scene has none.
    if (cam) copyCamera(*cam, w);
    const std::uint32_t mainMask = cam ? cam->culling_mask : 0xffffffffu;
    if (auto* sun = mEngine.find_object_of_type<engine::DirectionalLight>()) {
        w.light.direction = sun->transform().forward();
        w.light.color = sun->color;
        w.light.ambient = sun->ambient;
    }
    // Views are added in the order of mViewCameras, so views[i] belongs to camera i; the model
    // loop below relies on that. This must follow the sun's block, since each view copies the
    // finished light. A target size below 1 is raised to 1.
    for (engine::Camera* c : mViewCameras) {
        OffscreenView& v = mList.views.emplace_back();
        v.name = c->target_texture;
        v.size = glm::max(c->target_size, glm::ivec2(1));
        copyCamera(*c, v.world);
        v.world.light = w.light;
    }

    const float now = static_cast<float>(mEngine.clock().time());
    ModelLibrary& lib = models();
    for (ModelRenderer* r : mEngine.find_objects_of_type<ModelRenderer>()) {
        if (r->entity().is_destroying() || r->model.empty()) continue;
        if (r->mResolved != r->model) {
            // The name is recorded before the load, so a model that fails is not loaded again
            // every frame; only a new name brings another try.
            r->mResolved = r->model;
            try {
                r->mId = lib.load(r->model);
            } catch (const std::exception& e) {
                r->mId = kNoModel;
                warn_once("model:" + r->model, std::string("model of \"") + r->entity().name() + "\" not drawn: " + e.what());
            }
        }
        if (r->mId == kNoModel) continue;
        ModelInstance mi;
        mi.model = r->mId;
        mi.world = r->transform().local_to_world();
        // Multiplied on the right, the scale acts in the model's own space, before the object's
        // rotation and position, and so does not move the object.
        if (r->scale != 1.f) mi.world = mi.world * glm::scale(glm::mat4(1.f), glm::vec3(r->scale));
        mi.tint = r->tint;
        mi.flash = r->flash_amount();
        mi.shadow = r->cast_shadow;
        // The animator may sit on a parent of the drawn entity; with none, the engine clock drives
        // the idle. The phase that follows scatters entity ids over thousandths of the idle
        // period: id 1 gives 761, so 0.761 of a period, the same every frame.
        mi.pose = pose_from_animator(r->entity().get_component_in_parent<anim::Animator>(), now);
        // A crowd must not breathe in step: each object gets its own offset into the loop.
        mi.pose.phase = static_cast<float>((r->entity().id() * 2654435761u) % 1000u) / 1000.f * pose_duration(PoseState::Idle);
        const int layer = r->entity().layer();
        // Layer 5 gives bit 32, tested against each camera's mask. A number outside 0..31 gives no
        // bit, as shifting by it would be undefined.
        const std::uint32_t bit = layer >= 0 && layer < 32 ? 1u << static_cast<unsigned>(layer) : 0u;
        for (std::size_t i = 0; i < mViewCameras.size(); ++i)
            if (mViewCameras[i]->culling_mask & bit) mList.views[i].world.models.push_back(mi);
        if (bit == 0 || (mainMask & bit)) w.models.push_back(mi);  // an odd layer number: the main view only
    }

    if (auto* fx = mEngine.find_service<FxSystem>()) {
        // Bursts go to the main world alone; the offscreen views receive only models, a camera and
        // light here.
        for (const FxBurst& b : fx->collect()) {
            auto kind = effect_kind_from_name(b.kind);
            if (!kind) {
                warn_once("fx:" + b.kind, "effect kind \"" + b.kind + "\" has no particles; it is not drawn");
                continue;
            }
            ParticleBurst pb;
            pb.kind = *kind;
            pb.position = b.position;
            pb.age = b.age;
            pb.duration = b.duration;
            pb.scale = b.scale;
            pb.loop = b.loop;
            pb.seed = b.seed;
            w.particles.push_back(pb);
        }
    }

    for (ProjectileView* p : mEngine.find_objects_of_type<ProjectileView>()) {
        if (p->entity().is_destroying()) continue;
        const glm::vec3 pos = p->transform().position();
        const glm::vec3 moved = pos - p->mLast;
        // The threshold is on the squared length, so steps under about 0.00001 units count as
        // standing still and keep the last heading. On first sight there is no earlier position to
        // compare, so the transform's forward is used. The heading is not normalised.
        if (p->mSeen && glm::dot(moved, moved) > 1e-10f)
            p->mDirection = moved;
        else if (!p->mSeen)
            p->mDirection = p->transform().forward();
        p->mLast = pos;
        p->mSeen = true;
        w.projectiles.push_back({p->kind, pos, p->mDirection});
    }

    // World canvases become billboards in the main world, so the collection for the screen leaves
    // them out and nothing is drawn twice. The draw list is a member reused from frame to frame.
    if (mEngine.find_service<ui::UiSystem>()) {
        fill_world_canvases();
        mUi->clear();
        ui::collect_draw_items(mEngine, *mUi, {.screen_space = true, .world_space = false});
        append_ui_items(*mUi, mList.ui, [this](const std::string& p) { return picture_size(p); });
    }
    // Sources run last, so what they append to the UI lands on top of it. The function is copied
    // because removing itself would destroy the one being run, and indexing stays valid if the
    // vector changes during the call.
    for (std::size_t i = 0; i < mSources.size(); ++i) {
        auto fn = mSources[i].second;  // a source may remove itself
        fn(mList);
    }
}

// Flattens each root world-space canvas into billboards: sliders become bars, text becomes labels
// and, where the canvas takes input, button images become pictures. Nested canvases are not
// started from; their widgets are looked for through the root's children.
void SceneRenderer::fill_world_canvases() {
    auto& uis = mEngine.service<ui::UiSystem>();
    for (ui::Canvas* c : uis.draw_order()) {
        if (!c->is_root() || !c->is_world_space()) continue;
        const glm::mat4 rootWorld = c->transform().local_to_world();
        auto centre = [&](const ui::RectTransform& rt) {
            return glm::vec3(rootWorld * rt.canvas_matrix() * glm::vec4(rt.local_rect().center(), 0.f, 1.f));
        };
        for (ui::Slider* s : c->entity().get_components_in_children<ui::Slider>()) {
            if (!s->enabled()) continue;
            const ui::RectTransform* rt = ui::RectTransform::of(s->entity());
            if (!rt) continue;
            Billboard b;
            b.kind = Billboard::Kind::Bar;
            b.world_position = centre(*rt);
            b.size = rt->canvas_rect().size;
            b.fill = s->normalized_value();
            // Colours come from the slider's own graphics, each multiplied by its tint; where no
            // graphic is found, the Billboard's default colour stays.
            if (ui::RectTransform* f = s->fill_rect.get())
                if (auto* g = f->entity().get_component<ui::Graphic>()) b.fill_color = g->color * g->tint();
            const ui::Graphic* back = s->entity().get_component<ui::Graphic>();
            // The slider's own graphic serves as the back; failing that, a direct child named
            // "Background" is looked for.
            if (!back)
                for (Transform* ch : s->transform().children())
                    if (ch->entity().name() == "Background") back = ch->entity().get_component<ui::Graphic>();
            if (back) b.back_color = back->color * back->tint();
            mList.world.billboards.push_back(b);
        }
        for (ui::Text* t : c->entity().get_components_in_children<ui::Text>()) {
            if (!t->enabled() || t->text.empty()) continue;
            const ui::RectTransform* rt = t->rect_transform();
            if (!rt) continue;
            // The label hangs from the point its alignment reads from: a left-aligned title starts
            // at the rect's left edge. Its box bounds nothing (it is drawn at its size over the
            // world); '\n' stacks its lines about that point, each aligned on its own.
            const ui::UiRect lr = rt->local_rect();
            const TextAlign align = horizontal(t->alignment);
            const float x = align == TextAlign::Left ? lr.min.x : align == TextAlign::Right ? lr.max().x : lr.center().x;
            const glm::vec3 at = glm::vec3(rootWorld * rt->canvas_matrix() * glm::vec4(x, lr.center().y, 0.f, 1.f));
            const ui::TextLayout& lay = t->layout_in(glm::vec2(0.f));
            if (lay.lines.empty()) continue;
            // Centres the stack on the anchor: three lines give middle 1 and offsets of -1, 0 and
            // 1 line heights, two give -0.5 and 0.5.
            const float middle = 0.5f * static_cast<float>(lay.lines.size() - 1);
            for (std::size_t i = 0; i < lay.lines.size(); ++i) {
                // An empty line adds no billboard but still counts in i, so blank rows keep their
                // gap.
                if (lay.lines[i].text.empty()) continue;
                Billboard b;
                b.kind = Billboard::Kind::Label;
                b.world_position = at;
                b.offset = {0.f, (static_cast<float>(i) - middle) * lay.line_height};
                b.text = lay.lines[i].text;
                b.text_size = lay.font_size;
                b.text_color = t->color * t->tint();
                b.align = align;
                mList.world.billboards.push_back(b);
            }
        }
        // The pictures of buttons, on the world panels that take input (a portal's troop choice):
        // what a finger is to hit must show. The many health-bar canvases take no input and keep
        // to their bars and labels, unwalked.
        if (!c->raycasts) continue;
        for (ui::Image* img : c->entity().get_components_in_children<ui::Image>()) {
            if (!img->enabled() || img->sprite.empty() || !img->entity().get_component<ui::Button>()) continue;
            const glm::vec4 colour = img->color * img->tint();
            // A fully transparent button image, such as an invisible touch area, adds nothing to
            // draw.
            if (colour.a <= 0.f) continue;
            const ui::RectTransform* rt = img->rect_transform();
            if (!rt) continue;
            const ui::UiRect r = rt->local_rect();
            const glm::mat4 m = rootWorld * rt->canvas_matrix();
            Billboard b;
            b.kind = Billboard::Kind::Picture;
            b.world_position = glm::vec3(m * glm::vec4(r.center(), 0.f, 1.f));
            // With w = 0 the matrix turns and scales the vector but does not move it, unlike the
            // centre above with w = 1. A rect 40 wide on a canvas scaled by 0.01 gives a
            // half_right 0.2 units long.
            b.half_right = glm::vec3(m * glm::vec4(r.size.x * 0.5f, 0.f, 0.f, 0.f));
            b.half_up = glm::vec3(m * glm::vec4(0.f, r.size.y * 0.5f, 0.f, 0.f));
            b.picture = img->sprite;
            b.picture_color = colour;
            mList.world.billboards.push_back(b);
        }
    }
}

}  // namespace engine
