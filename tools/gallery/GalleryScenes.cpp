/*
 * Turns the gallery layouts into live scenes made of engine entities. add_gallery_scenes registers
 * the builders by name, and each builder, when its scene loads, creates a camera, the exhibits
 * with their captions and a pager holding the next scene's name, so the scenes form a ring from
 * the armies through the pictures and the crowd back to the start. Model scenes copy their
 * placements from a temporary Gallery. Picture scenes work out the layout of all pages each time
 * and then create the nodes of one.
 */
#include "tools/gallery/GalleryScenes.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Ui.h"
#include "tools/gallery/GalleryCatalogue.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <nlohmann/json.hpp>

namespace gallery {

using namespace engine::render;
using engine::Behaviour;
using engine::Engine;
using engine::Entity;
namespace render = engine::render;
namespace ui = engine::ui;

namespace {

const Color kTitle = rgb(0xffd66b);

// Moves on to the next gallery page on a tap or Space.
class GalleryPager : public Behaviour {
public:
    std::string next;

protected:
    void tick() override {
        auto& in = engine().input();
        if (next.empty()) return;
        // A release counts as a tap only within 20 of where the pointer went down, so a drag does
        // not turn the page.
        if ((in.pointer_up() && glm::distance(in.pointer_position(), in.pointer_down_position()) < 20.f) ||
            in.key_down(engine::keys::Space))
            engine().scenes().load(next);
    }
};

void add_pager(Engine& e, const std::string& next) { e.create("GalleryPager")->add_component<GalleryPager>()->next = next; }

// Copies a render camera into an entity with a Camera component. Both the orthographic size and
// the field of view are carried over; the orthographic flag tells which one applies.
Entity* make_camera(Engine& e, const render::Camera& c, Color clear) {
    Entity* cam = e.create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform().set_position(c.position);
    cam->transform().set_rotation(c.rotation);
    auto* k = cam->add_component<engine::Camera>();
    k->orthographic = c.projection == Projection::Orthographic;
    k->orthographic_size = c.ortho_size;
    k->field_of_view = c.fov_y_degrees;
    k->near_clip = c.near_plane;
    k->far_clip = c.far_plane;
    k->clear_color = clear;
    return cam;
}

// A name hanging under a world point, on its own world canvas (drawn as a label billboard).
void world_label(Engine& e, const std::string& name, glm::vec3 at, const std::string& text, float size, Color color, ui::TextAnchor align) {
    // The canvas is centred on the point and 600 units wide whatever the text, so the alignment
    // decides where in that width the words sit.
    Entity* c = ui::make_world_canvas(e, name, nullptr, {600.f, size * 1.4f});
    c->get_component<ui::Canvas>()->raycasts = false;
    c->transform().set_position(at);
    Entity* n = ui::make_node(e, "Text", &c->transform(), ui::NodeSpec::stretch());
    auto* t = n->add_component<ui::Text>(text, size);
    t->alignment = align;
    t->color = color;
}

}  // namespace

static Entity* make_sun(Engine& e) {
    Entity* sun = e.create("Sun");
    const glm::vec3 dir = render::DirectionalLight{}.direction;
    // The direction is that of a default-constructed render light. The up vector is z because a
    // look rotation needs one that is not parallel to the direction, and a light may point
    // straight down.
    sun->transform().set_rotation(glm::quatLookAtLH(dir, glm::vec3(0.f, 0.f, 1.f)));
    sun->add_component<engine::DirectionalLight>();
    return sun;
}

// The layout is made for the screen size at the time of the call. The Gallery lives just for this
// function, so the entities get copies of its values, and models are named by path again for their
// ModelRenderer.
void build_model_gallery(Engine& e, const std::vector<GallerySection>& sections, const std::string& next) {
    ModelLibrary& lib = e.service<engine::SceneRenderer>().models();
    Gallery g(lib, glm::vec2(e.screen_size()), sections);
    for (const auto& err : g.errors()) engine::log::warn("gallery: ", err);
    make_camera(e, g.camera(), rgb(0x2b3340));
    make_sun(e);
    int i = 0;
    for (const GalleryEntry& en : g.entries()) {
        if (en.model != kNoModel) {
            Entity* m = e.create(en.label);
            m->transform().set_position(en.position);
            m->transform().set_rotation(glm::angleAxis(glm::radians(en.yaw), glm::vec3(0.f, 1.f, 0.f)));
            m->transform().set_local_scale(glm::vec3(en.fit));
            m->add_component<engine::ModelRenderer>(en.path);
        } else if (en.effect) {
            Entity* fx = e.create(en.label);
            fx->transform().set_position(en.cell_base + glm::vec3(0.f, 0.25f, 0.f));
            auto* p = fx->add_component<engine::ParticleEffect>();
            p->kind = std::string(effect_kind_name(*en.effect));
            p->duration = effect_duration(*en.effect);
            p->scale = 0.5f;
            p->loop = true;
            p->play_on_start = true;
        }
        // Broken entries keep their place and say why in red.
        world_label(e, "Label " + std::to_string(i++), en.cell_base - glm::vec3(0.f, 0.2f, 0.f), en.label, 30.f,
                    en.error.empty() ? Color(1.f) : rgb(0xff5050), ui::TextAnchor::MiddleCenter);
    }
    // The shift of 3 belongs to the 600-unit canvas width in world_label; change them together.
    for (const auto& [title, pos] : g.titles()) {
        // The canvas is centred on its point: shift it half its width right so the title starts there.
        world_label(e, "Title " + title, pos + glm::vec3(3.f, 0.f, 0.f), title, 44.f, kTitle, ui::TextAnchor::MiddleLeft);
    }
    add_pager(e, next);
}

namespace {

struct IconSection {
    std::string folder;
    std::vector<std::string> paths;
};

std::vector<IconSection> icon_sections() {
    std::vector<IconSection> out;
    try {
        auto doc = nlohmann::json::parse(engine::resources::text("Sprites/manifest"));
        // The map sorts the folders by name, and the parsed JSON object already yields its keys
        // sorted, so the page order is the same on each call. Sorting is by character: "10" comes
        // before "2".
        std::map<std::string, std::vector<std::string>> byFolder;
        for (auto& [path, about] : doc.at("pictures").items()) {
            auto slash = path.rfind('/');
            byFolder[slash == std::string::npos ? std::string() : path.substr(0, slash)].push_back(path);
        }
        for (auto& [folder, paths] : byFolder) out.push_back({folder, paths});
    } catch (const std::exception& ex) {
        // A failed read or parse happens before out is filled, so the caller gets an empty list
        // and the scene still opens, without pictures.
        engine::log::warn("gallery: the picture list Sprites/manifest.json cannot be read: ", ex.what());
    }
    return out;
}

constexpr int kIconColumns = 6;
constexpr float kIconCell = 1080.f / kIconColumns;
// A row holds a picture 136 high, then a label from 140 to 180, which leaves 20 free before the
// next row.
constexpr float kIconRow = 200.f;
constexpr float kIconTitle = 64.f;
constexpr float kIconTop = 24.f;

struct IconPlace {
    int page = 0;
    float y = 0.f;  // canvas units from the top
};

// rows[k] places the pictures from k * kIconColumns onwards, so its length is the picture count
// divided by six, rounded up.
struct IconLayout {
    IconSection section;
    std::vector<IconPlace> titles;  // the first, then one more on each page the section runs on to
    std::vector<IconPlace> rows;
};

// Pages are filled row by row; a section whose title and first row do not fit starts a new page,
// and a section running on to the next page gets its title again there.
std::vector<IconLayout> layout_icons(float canvasHeight) {
    // Page and y run on from section to section. With a canvas height of 1920 the bottom is 1910:
    // a title at 24 puts the first row at 88, and nine rows fit, the last from 1688 to 1888.
    std::vector<IconLayout> out;
    int page = 0;
    float y = kIconTop;
    const float bottom = canvasHeight - 10.f;
    for (auto& sec : icon_sections()) {
        IconLayout l{sec, {}, {}};
        if (y + kIconTitle + kIconRow > bottom) {
            ++page;
            y = kIconTop;
        }
        l.titles.push_back({page, y});
        y += kIconTitle;
        for (std::size_t i = 0; i < sec.paths.size(); i += kIconColumns) {
            // One break at most per row: the row is then placed even if the canvas is too short
            // for it, so the loop always advances.
            if (y + kIconRow > bottom) {
                ++page;
                y = kIconTop;
                l.titles.push_back({page, y});
                y += kIconTitle;
            }
            l.rows.push_back({page, y});
            y += kIconRow;
        }
        out.push_back(std::move(l));
    }
    return out;
}

}  // namespace

// Reads the manifest and lays everything out on each call. The answer is at least 1, even with no
// pictures, which keeps count - 1 a valid page number for the caller.
int icon_gallery_pages(glm::ivec2 screen) {
    int pages = 1;
    for (auto& l : layout_icons(ui::Canvas::canvas_size_for(screen).y))
        for (auto& r : l.rows) pages = std::max(pages, r.page + 1);
    return pages;
}

int build_icon_gallery(Engine& e, int page, const std::string& next) {
    // A plain backdrop: no camera means the renderer's default clear colour, so the pictures get one.
    Entity* cam = e.create("Main Camera");
    cam->set_tag("MainCamera");
    cam->add_component<engine::Camera>()->clear_color = rgb(0x2b3340);
    Entity* canvas = ui::make_canvas(e, "Canvas");
    // Hangs nodes from the top left corner, where y grows upwards; the layout's y counts
    // downwards, hence the minus signs below.
    const ui::NodeSpec topLeft{{0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {0.f, 0.f}, {0.f, 0.f}};
    int pages = 1;
    for (auto& sl : layout_icons(ui::Canvas::canvas_size_for(e.screen_size()).y)) {
        const IconSection& sec = sl.section;
        // Counted over all sections, before anything is skipped for being on another page, because
        // the total is the return value.
        for (auto& r : sl.rows) pages = std::max(pages, r.page + 1);
        for (std::size_t k = 0; k < sl.titles.size(); ++k) {
            if (sl.titles[k].page != page) continue;
            ui::NodeSpec s = topLeft;
            s.size = {1040.f, 52.f};
            s.pos = {20.f, -sl.titles[k].y};
            const std::string title = k == 0 ? sec.folder : sec.folder + " (continued)";
            auto* t = ui::make_node(e, "Title " + title, &canvas->transform(), s)->add_component<ui::Text>(title, 44.f);
            t->color = kTitle;
            t->bold = true;
            t->alignment = ui::TextAnchor::MiddleLeft;
        }
        for (std::size_t i = 0; i < sec.paths.size(); ++i) {
            // Picture 13 is in row 13 / 6 = 2, column 1: x is 180, and centring 136 in a 180 cell
            // adds 22, so it starts at 202.
            const IconPlace& row = sl.rows[i / kIconColumns];
            if (row.page != page) continue;
            const float x = kIconCell * static_cast<float>(i % kIconColumns);
            ui::NodeSpec s = topLeft;
            s.size = {136.f, 136.f};
            s.pos = {x + (kIconCell - 136.f) * 0.5f, -row.y};
            const std::string& path = sec.paths[i];
            auto* img = ui::make_node(e, path, &canvas->transform(), s)->add_component<ui::Image>(path);
            img->preserve_aspect = true;
            ui::NodeSpec l = topLeft;
            l.size = {kIconCell - 4.f, 40.f};
            l.pos = {x + 2.f, -(row.y + 140.f)};
            // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path becomes
            // the label.
            auto* label =
                ui::make_node(e, "Label " + path, &canvas->transform(), l)->add_component<ui::Text>(path.substr(path.rfind('/') + 1), 24.f);
            label->alignment = ui::TextAnchor::UpperCenter;
            label->best_fit = true;
            label->best_fit_min = 14.f;
            label->best_fit_max = 24.f;
        }
    }
    add_pager(e, next);
    return pages;
}

void build_crowd(Engine& e, int troops, const std::string& next) {
    const std::vector<std::string> kinds = crowd_kinds();
    const int columns = 40;
    // Rounded up so that a part-filled last rank counts: 1000 troops make 25 ranks, 1001 make 26.
    const int rows = (troops + columns - 1) / columns;
    const float spacing = 0.9f;
    render::Camera c;
    c.fov_y_degrees = 50.f;
    c.position = {0.f, 16.f, -16.f};
    // Aims at a point 30 percent into the depth of the ranks: 25 * 0.9 * 0.3 = 6.75 for 1000
    // troops.
    c.look_at({0.f, 0.f, static_cast<float>(rows) * spacing * 0.3f});
    c.far_plane = 300.f;
    make_camera(e, c, rgb(0x6f8f5a));
    make_sun(e);
    for (int i = 0; i < troops; ++i) {
        Entity* t = e.create("Troop " + std::to_string(i));
        // Centres each rank on x = 0: columns 0 to 39 run from -17.55 to 17.55.
        const float x = (static_cast<float>(i % columns) - (columns - 1) * 0.5f) * spacing;
        const float z = static_cast<float>(i / columns) * spacing;
        t->transform().set_position({x, 0.f, z});
        t->transform().set_rotation(glm::angleAxis(glm::radians(180.f), glm::vec3(0.f, 1.f, 0.f)));
        // Ranks of one kind each, as an army marches.
        t->add_component<engine::ModelRenderer>(kinds[static_cast<std::size_t>(i / columns) % kinds.size()]);
    }
    Entity* canvas = ui::make_canvas(e, "Canvas");
    Entity* panel =
        ui::make_node(e, "Caption Panel", &canvas->transform(), {{0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {900.f, 110.f}, {0.f, 30.f}});
    auto* back = panel->add_component<ui::Image>("Sprites/UI/panel_blue");
    back->type = ui::ImageType::Sliced;
    back->slice_border = glm::vec4(24.f);  // the picture's rim, 24 of its 96 pixels
    auto* t = ui::make_node(e, "Caption", &panel->transform(), ui::NodeSpec::stretch())
                  ->add_component<ui::Text>(
                      std::to_string(troops) + " troops of " + std::to_string(kinds.size()) + " kinds (F3: draw calls)", 40.f);
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->outline = {0.f, 0.f, 0.f, 0.8f};
    add_pager(e, next);
}

void add_gallery_scenes(engine::SceneCatalogue& catalogue) {
    const auto pages = gallery_pages();
    // The scene functions run after this one has returned, so they capture pages by value.
    catalogue.add(
        "gallery", [pages](Engine& e) { build_model_gallery(e, pages[0], "gallery-more"); },
        "every troop, faction by faction (tap for the next page)");
    catalogue.add(
        "gallery-more", [pages](Engine& e) { build_model_gallery(e, pages[1], "gallery-icons-1"); },
        "bosses, buildings, shots, battlefield and effects");
    // The icon pages depend on the screen height; enough scene names for a short landscape window.
    constexpr int kMaxIconPages = 6;
    for (int p = 0; p < kMaxIconPages; ++p) {
        catalogue.add(
            "gallery-icons-" + std::to_string(p + 1),
            [p](Engine& e) {
                // The screen size is known when the scene loads, not when it is registered, so the
                // page count is worked out here. With 3 pages, p = 1 leads to "gallery-icons-3"
                // and p = 2 to "crowd".
                const int count = icon_gallery_pages(e.screen_size());
                const std::string next = p + 1 < count ? "gallery-icons-" + std::to_string(p + 2) : "crowd";
                // A scene opened by name beyond the last page shows the last page: p = 5 with 3
                // pages builds page 2.
                build_icon_gallery(e, std::min(p, count - 1), next);
            },
            p == 0 ? "every generated picture with its name" : "");
    }
    catalogue.add(
        "crowd", [](Engine& e) { build_crowd(e, 1000, "gallery"); }, "1,000 troops of three kinds (the draw-call check)");
}

}  // namespace gallery
