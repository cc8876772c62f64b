#pragma once
// Low-poly models: parts made of procedural meshes, each hung on a named pivot so the procedural
// animation can move a body, a head, the weapon arm, the legs. Models are data, one JSON file
// per resource path ("Models/Props/Crate" -> content/Models/Props/Crate.json).
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

// Body, head, both arms and wings hang from the body; the legs hang from the root, so a breathing
// body does not lift the feet off the ground.
// Four-legged mounts use the two leg pivots for the front pair and the back pivots for the rear.
enum class Pivot : std::uint8_t { Root, Body, Head, WeaponArm, OffArm, LegLeft, LegRight, WingLeft, WingRight, BackLegLeft, BackLegRight };
inline constexpr int kPivotCount = 11;

std::string_view pivot_name(Pivot p);
std::optional<Pivot> pivot_from_name(std::string_view name);
Pivot pivot_parent(Pivot p);  // Root is its own parent

// How the model moves: two legs, four legs (mounts), wings, or not at all (towers, props).
enum class Rig : std::uint8_t { Biped, Quadruped, Flier, Static };
// What its attack looks like.
enum class AttackStyle : std::uint8_t { Swing, Thrust, Shot, Cast, Breath, Slam, Blast, None };

std::string_view rig_name(Rig r);
std::string_view attack_style_name(AttackStyle a);

struct ModelPart {
    std::string name;
    MeshKind mesh = MeshKind::Box;
    Pivot pivot = Pivot::Body;
    glm::vec3 position{0.f};  // model space, in the rest pose
    glm::vec3 rotation{0.f};  // Euler degrees
    glm::vec3 size{1.f};      // scales the unit mesh
    Color color{1.f};
    glm::mat4 local_matrix() const;
};

struct Model {
    std::string path;  // resource path it was loaded from
    std::string name;  // display name for galleries and debugging
    Rig rig = Rig::Biped;
    AttackStyle attack = AttackStyle::Swing;
    float scale = 1.f;                            // applied to the whole model, joints included
    std::array<glm::vec3, kPivotCount> pivots{};  // joint positions in model space (before scale)
    std::map<std::string, Color, std::less<>> palette;
    std::vector<ModelPart> parts;
    glm::vec3 bounds_min{0.f}, bounds_max{0.f};  // rest pose, scaled

    float height() const { return bounds_max.y; }
    // The palette's "primary" colour: what a faction's troops are recognised by.
    Color primary_color() const;
};

// A model file that cannot be used. The message names the file and the key at fault.
class ModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the text of another model file for "extends"; throws ModelError when it is missing.
using ModelSource = std::function<std::string(std::string_view resourcePath)>;

// Parses one model file. `resourcePath` names it in errors ("Models/Props/Crate" -> "Models/Props/Crate.json").
Model parse_model(std::string_view text, std::string_view resourcePath, const ModelSource& source);

// One mesh for the whole model, each vertex tagged with its part's colour and pivot, so a crowd of
// one model is one instanced draw.
struct ModelVertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    Color color{1.f};
    std::uint8_t pivot = 0;
};
struct ModelMesh {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;
};
ModelMesh build_model_mesh(const Model& model);

using ModelId = std::uint32_t;
inline constexpr ModelId kNoModel = 0xffffffffu;

// The models of one content folder, loaded on first use and then addressed by id each frame.
class ModelLibrary {
public:
    explicit ModelLibrary(std::filesystem::path contentDir);

    // Loads (once) and returns the id; throws ModelError naming the file and key.
    ModelId load(std::string_view resourcePath);
    // The id of a loaded model, or kNoModel.
    ModelId find(std::string_view resourcePath) const;
    const Model& get(ModelId id) const { return *mModels.at(id); }
    std::size_t size() const { return mModels.size(); }
    // Resource paths of every model file under a folder ("Models/Props"), sorted.
    std::vector<std::string> list(std::string_view folder) const;
    const std::filesystem::path& content_dir() const { return mDir; }

private:
    std::string read(std::string_view resourcePath) const;
    std::filesystem::path mDir;
    std::vector<std::unique_ptr<Model>> mModels;
    std::map<std::string, ModelId, std::less<>> mIds;
};

}  // namespace engine::render
