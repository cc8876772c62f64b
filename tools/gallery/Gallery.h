#pragma once
// Models and effects lined up on shelves, each with its name, section by section, under one
// orthographic camera that shows them all: the layout of the art review scenes and of the
// renderer's colour test. What goes on the shelves is GalleryCatalogue's.
#include "engine/render/Model.h"
#include "engine/render/RenderList.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gallery {

using engine::render::Camera;
using engine::render::EffectKind;
using engine::render::kNoModel;
using engine::render::ModelId;
using engine::render::ModelLibrary;

struct GallerySection {
    std::string title;
    std::vector<std::string> paths;  // model resource paths, or "effect:<name>"
};

struct GalleryEntry {
    std::string path;
    std::string label;
    std::string section;
    ModelId model = kNoModel;
    std::optional<EffectKind> effect;
    glm::mat4 world{1.f};     // where the model stands, fitted to its cell
    glm::vec3 position{0.f};  // the same placement as a transform: position, yaw, uniform scale
    float yaw = 0.f;          // degrees about y
    float fit = 1.f;
    glm::vec3 cell_base{0.f};  // the cell's floor point
    std::string error;         // why the model could not be shown
};

class Gallery {
public:
    // Loads every model of the sections through the library; models that fail are kept as entries
    // with their error so the scene shows what is broken instead of hiding it.
    Gallery(ModelLibrary& library, glm::vec2 screenPixels, const std::vector<GallerySection>& sections);

    const std::vector<GalleryEntry>& entries() const { return mEntries; }
    const GalleryEntry* find(std::string_view path) const;
    std::vector<std::string> errors() const;
    const Camera& camera() const { return mCamera; }
    // Section titles and the world point each starts at (left end).
    const std::vector<std::pair<std::string, glm::vec3>>& titles() const { return mTitles; }
    // World position of a named part's centre in the rest pose (for probing a rendered pixel).
    std::optional<glm::vec3> part_position(const GalleryEntry& entry, std::string_view partName) const;

private:
    ModelLibrary& mLibrary;
    Camera mCamera;
    std::vector<GalleryEntry> mEntries;
    std::vector<std::pair<std::string, glm::vec3>> mTitles;
};

}  // namespace gallery
