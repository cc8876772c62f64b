/*
 * Lays out sections of models and effects as a four-column grid in world space and aims one
 * orthographic camera at it. The constructor does the work: it sizes the view from the number of
 * rows, walks the sections downwards from y = 0 and stores an entry for each path, loaded or not.
 * The other methods just read what it stored.
 */
#include "tools/gallery/Gallery.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace gallery {

using namespace engine::render;

namespace {

constexpr int kColumns = 4;
constexpr float kCell = 1.f;
constexpr float kRow = 1.28f;
constexpr float kTitleGap = 0.62f;

}  // namespace

Gallery::Gallery(ModelLibrary& library, glm::vec2 screen, const std::vector<GallerySection>& sections) : mLibrary(library) {
    // Rows first: their count sets the view height, and the columns then share the full width.
    float rowsHeight = 0.f;
    // Rounded up to whole rows: 10 paths make (10 + 3) / 4 = 3 rows, so their section takes 0.62 +
    // 3 * 1.28 = 4.46.
    for (const auto& sec : sections) rowsHeight += kTitleGap + kRow * static_cast<float>((sec.paths.size() + kColumns - 1) / kColumns);
    const float aspect = screen.y > 0.f ? screen.x / screen.y : 9.f / 16.f;
    const float halfH = std::max(rowsHeight * 0.5f + 0.3f, (kCell * kColumns + 0.2f) * 0.5f / aspect);
    // When the width decided halfH this comes back to kCell; a taller layout spreads the columns.
    // At 9:16 with halfH 8 the view is 9 wide, so cells are (9 - 0.2) / 4 = 2.2.
    const float cellW = std::max(kCell, (2.f * halfH * aspect - 0.2f) / kColumns);

    float y = 0.f;
    for (const auto& sec : sections) {
        y -= kTitleGap;
        mTitles.emplace_back(sec.title, glm::vec3(-cellW * kColumns * 0.5f + 0.1f, y + 0.1f, 0.f));
        for (size_t i = 0; i < sec.paths.size(); ++i) {
            if (i % kColumns == 0) y -= kRow;
            GalleryEntry e;
            e.path = sec.paths[i];
            e.section = sec.title;
            e.cell_base = {(static_cast<float>(i % kColumns) - (kColumns - 1) * 0.5f) * cellW, y, 0.f};
            if (e.path.rfind("effect:", 0) == 0) {
                e.effect = effect_kind_from_name(e.path.substr(7));
                e.label = e.path.substr(7);
                e.label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(e.label[0])));
                if (!e.effect) e.error = "unknown effect";
            } else {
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
                // Shrinks but never enlarges: a model 2 wide gets 0.85 / 2 = 0.425, one 0.5 wide
                // stays at 1. The 1e-3 avoids dividing by zero for a model without extent.
                float fit = std::min(1.f, 0.85f * kCell / std::max({ext.x, ext.y, ext.z * 0.8f, 1e-3f}));
                // Turned to face the viewer (models face +z, the camera looks along +z), a little
                // off square so the silhouette shows its depth; long bodies turn further to show
                // their side.
                float yaw = 180.f + (m.rig == Rig::Quadruped || m.rig == Rig::Flier ? 55.f : 30.f);
                glm::mat4 w = glm::translate(glm::mat4(1.f), e.cell_base) *
                              glm::rotate(glm::mat4(1.f), glm::radians(yaw), {0.f, 1.f, 0.f}) * glm::scale(glm::mat4(1.f), glm::vec3(fit));
                // Anything modelled below its origin is lifted onto the shelf.
                w = glm::translate(glm::mat4(1.f), glm::vec3(0.f, -std::min(0.f, m.bounds_min.y) * fit, 0.f)) * w;
                e.world = w;
                // Must stay the same placement as world: build_model_gallery uses position, yaw
                // and fit, part_position uses world. Turning about y leaves heights alone, so the
                // lift is equal in both.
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
    // Distance does not change sizes in an orthographic view; 30 just places the shelves between
    // the near and far planes.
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

// Gives nothing for effects, failed models and unknown part names. The model's own scale is
// applied first, because world holds just the fit, turn and placement.
std::optional<glm::vec3> Gallery::part_position(const GalleryEntry& e, std::string_view partName) const {
    if (e.model == kNoModel) return std::nullopt;
    const Model& m = mLibrary.get(e.model);
    for (const auto& p : m.parts)
        if (p.name == partName) return glm::vec3(e.world * glm::vec4(p.position * m.scale, 1.f));
    return std::nullopt;
}

}  // namespace gallery
