/*
 * Lays out models and effects as labelled shelves and turns them into a render list. The
 * constructor does the work once: it sizes the view from the row count, places the entries
 * downwards from y = 0, loads each model and aims a fixed camera. fill then only copies that
 * layout into a list for a given time. A path beginning with "effect:" names a particle effect;
 * any other is a model resource. Load failures are kept in the entry and reported by errors.
 */
#include "engine/render/Gallery.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

namespace {

constexpr int kColumns = 4;
constexpr float kCell = 1.f;
constexpr float kRow = 1.28f;
constexpr float kTitleGap = 0.62f;

std::vector<std::string> ids(const std::string& folder, std::initializer_list<int> list) {
    std::vector<std::string> out;
    for (int i : list) out.push_back(folder + std::to_string(i));
    return out;
}

}  // namespace

std::vector<GallerySection> gallery_catalogue() {
    std::vector<GallerySection> s;
    s.push_back({"Humans", ids("Models/Troops/", {0, 1, 2, 3, 4, 5, 6, 7, 50, 51})});
    s.push_back({"Orcs", ids("Models/Troops/", {100, 101, 102, 103, 104, 105})});
    s.push_back({"The Dead", ids("Models/Troops/", {200, 201, 202, 203})});
    s.push_back({"Jungle Force", ids("Models/Troops/", {300, 301, 302, 303})});
    s.push_back({"Castle Raiders", ids("Models/Troops/", {500, 501, 502, 503})});
    s.push_back({"Bosses", ids("Models/Bosses/", {0, 1, 2, 3, 4, 5})});
    s.push_back({"Buildings and Shots",
                 {"Models/Towers/PlayerPortal", "Models/Towers/EnemySpawner", "Models/Props/Chest", "Models/Projectiles/Arrow",
                  "Models/Projectiles/FireBall", "Models/Projectiles/Shell"}});
    s.push_back({"Battlefield",
                 {"Models/Battlefield/Ground", "Models/Battlefield/Lane", "Models/Battlefield/Rocks", "Models/Battlefield/Tree",
                  "Models/Battlefield/PineTree", "Models/Battlefield/Bush", "Models/Battlefield/Fence", "Models/Battlefield/Barricade",
                  "Models/Battlefield/Wall", "Models/Battlefield/Banner"}});
    std::vector<std::string> fx;
    for (int i = 0; i < kEffectKindCount; ++i) fx.push_back("effect:" + std::string(effect_kind_name(static_cast<EffectKind>(i))));
    s.push_back({"Effects", fx});
    return s;
}

std::vector<std::vector<GallerySection>> gallery_pages() {
    auto all = gallery_catalogue();
    // The split is by position: the first five sections, Humans to Castle Raiders, make page one
    // and the rest page two, so a section added earlier in the catalogue shifts the break.
    return {{all.begin(), all.begin() + 5}, {all.begin() + 5, all.end()}};
}

Gallery::Gallery(ModelLibrary& library, glm::vec2 screen, std::vector<GallerySection> sections) : mLibrary(library), mScreen(screen) {
    // Rows first: their count sets the view height, and the columns then share the full width.
    float rowsHeight = 0.f;
    // The division rounds up, so 10 paths take (10 + 3) / 4 = 3 rows and add 0.62 + 3 * 1.28 =
    // 4.46 to the height.
    for (const auto& sec : sections)
        rowsHeight += kTitleGap + kRow * static_cast<float>((sec.paths.size() + kColumns - 1) / kColumns);
    const float aspect = screen.y > 0.f ? screen.x / screen.y : 9.f / 16.f;
    // Half the view height must hold the rows, and also the four columns at their narrowest once
    // multiplied by the aspect. With 13.34 units of rows and an aspect of 0.5625 the rows win at
    // 6.97, against 3.73 for the columns, and cellW widens to about 1.91.
    const float halfH = std::max(rowsHeight * 0.5f + 0.3f, (kCell * kColumns + 0.2f) * 0.5f / aspect);
    const float cellW = std::max(kCell, (2.f * halfH * aspect - 0.2f) / kColumns);

    float y = 0.f;
    for (const auto& sec : sections) {
        y -= kTitleGap;
        mTitles.emplace_back(sec.title, glm::vec3(-cellW * kColumns * 0.5f + 0.1f, y + 0.1f, 0.f));
        for (size_t i = 0; i < sec.paths.size(); ++i) {
            // y drops at the start of each group of four, including the first, so it is the shelf
            // line the row stands on.
            if (i % kColumns == 0) y -= kRow;
            GalleryEntry e;
            e.path = sec.paths[i];
            e.section = sec.title;
            // Centres the columns on x = 0: offsets of -1.5, -0.5, 0.5 and 1.5 cells.
            e.cell_base = {(static_cast<float>(i % kColumns) - (kColumns - 1) * 0.5f) * cellW, y, 0.f};
            if (e.path.rfind("effect:", 0) == 0) {
                e.effect = effect_kind_from_name(e.path.substr(7));
                e.label = e.path.substr(7);
                e.label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(e.label[0])));
                if (!e.effect) e.error = "unknown effect";
            } else {
                // One model that fails to load must not stop the page: e.model stays unset, the
                // path becomes the label and fill draws it red.
                try {
                    e.model = library.load(e.path);
                } catch (const ModelError& err) {
                    e.error = err.what();
                }
            }
            if (e.model != kNoModel) {
                const Model& m = library.get(e.model);
                e.label = m.name;
                glm::vec3 ext = m.bounds_max - m.bounds_min;
                // Only shrinks: a model 2 units tall gets 0.85 / 2 = 0.425, a small one stays at
                // 1. The 1e-3 floor keeps a box without extent from dividing by zero.
                float fit = std::min(1.f, 0.85f * kCell / std::max({ext.x, ext.y, ext.z * 0.8f, 1e-3f}));
                // Turned to face the viewer (models face +z, the camera looks along +z), a little
                // off square so the silhouette shows its depth; long bodies turn further to show
                // their side.
                float yaw = 180.f + (m.rig == Rig::Quadruped || m.rig == Rig::Flier ? 55.f : 30.f);
                glm::mat4 w = glm::translate(glm::mat4(1.f), e.cell_base) * glm::rotate(glm::mat4(1.f), glm::radians(yaw), {0.f, 1.f, 0.f}) *
                              glm::scale(glm::mat4(1.f), glm::vec3(fit));
                // Anything modelled below its origin is lifted onto the shelf.
                w = glm::translate(glm::mat4(1.f), glm::vec3(0.f, -std::min(0.f, m.bounds_min.y) * fit, 0.f)) * w;
                e.world = w;
                e.position = e.cell_base + glm::vec3(0.f, -std::min(0.f, m.bounds_min.y) * fit, 0.f);
                e.yaw = yaw;
                e.fit = fit;
            } else if (e.label.empty()) {
                e.label = e.path;
            }
            mEntries.push_back(std::move(e));
        }
    }
    // An orthographic view tilted down a little, from the player's side as in battle.
    glm::vec3 centre(0.f, y * 0.5f + 0.1f, 0.f);
    mCamera.projection = Projection::Orthographic;
    mCamera.ortho_size = halfH;
    mCamera.near_plane = 0.1f;
    mCamera.far_plane = 100.f;
    glm::vec3 back = glm::normalize(glm::vec3(0.f, std::tan(glm::radians(14.f)), -1.f));
    // y is now the bottom of the last row, so centre is about the middle of the layout. The 30
    // units of distance do not change the size in an orthographic view; they keep the shelves
    // between the near and far planes.
    mCamera.position = centre + back * 30.f;
    mCamera.look_at(centre);
}

const GalleryEntry* Gallery::find(std::string_view path) const {
    for (const auto& e : mEntries)
        if (e.path == path) return &e;
    return nullptr;
}

std::vector<std::string> Gallery::errors() const {
    std::vector<std::string> out;
    for (const auto& e : mEntries)
        if (!e.error.empty()) out.push_back(e.path + ": " + e.error);
    return out;
}

// Takes the part's own origin in model space, applies the model's scale and then the entry's world
// matrix, which already holds the fit, turn and lift. The first part with the name wins; no model
// or no such part gives nothing.
std::optional<glm::vec3> Gallery::part_position(const GalleryEntry& e, std::string_view partName) const {
    if (e.model == kNoModel) return std::nullopt;
    const Model& m = mLibrary.get(e.model);
    for (const auto& p : m.parts)
        if (p.name == partName) return glm::vec3(e.world * glm::vec4(p.position * m.scale, 1.f));
    return std::nullopt;
}

// Appends to the list's models, particles and billboards without clearing them, so a list used
// again must be emptied first.
void Gallery::fill(RenderList& list, float time) const {
    World& w = list.world;
    w.camera = mCamera;
    w.clear_color = rgb(0x2b3340);
    w.blob_shadows = true;
    for (size_t i = 0; i < mEntries.size(); ++i) {
        const GalleryEntry& e = mEntries[i];
        if (e.model != kNoModel) {
            ModelInstance inst;
            inst.model = e.model;
            inst.world = e.world;
            inst.pose.state = PoseState::Idle;
            inst.pose.time = time;
            w.models.push_back(inst);
        } else if (e.effect) {
            ParticleBurst b;
            b.kind = *e.effect;
            b.position = e.cell_base + glm::vec3(0.f, 0.25f, 0.f);
            // Depends only on the index, so an entry keeps the same seed from frame to frame.
            b.seed = static_cast<std::uint32_t>(i * 7919u + 17u);
            b.loop = true;
            // Show each burst near its fullest moment when the gallery is still.
            b.age = effect_duration(b.kind) * 0.3f + time;
            b.scale = 0.5f;
            w.particles.push_back(b);
        }
        Billboard label;
        label.kind = Billboard::Kind::Label;
        label.world_position = e.cell_base;
        label.offset = {0.f, 24.f};
        label.text = e.label;
        label.text_size = 30.f;
        label.text_color = e.error.empty() ? Color(1.f) : rgb(0xff5050);
        w.billboards.push_back(label);
    }
    for (const auto& [title, pos] : mTitles) {
        Billboard t;
        t.kind = Billboard::Kind::Label;
        t.world_position = pos;
        t.text = title;
        t.text_size = 44.f;
        t.text_color = rgb(0xffd66b);
        t.offset = {0.f, 0.f};
        t.align = TextAlign::Left;
        w.billboards.push_back(t);
    }
}

}  // namespace engine::render
