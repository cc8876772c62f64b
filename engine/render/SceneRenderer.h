#pragma once
// Turns the live scene into the frame's draw list, after late tick (Phase::AfterLateTick, once the
// UI has laid itself out): the main camera, the scene's sun, every ModelRenderer posed from its
// Animator, the effects' bursts, flying shots, world canvases as health bars and labels, and screen
// canvases as the UI layer. The desktop loop hands the list to the OpenGL renderer between fixed
// steps. Headless runs draw nothing and never make this service; a test that makes one reads the
// list itself.
#include "engine/core/Engine.h"
#include "engine/render/Model.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TextMeasure.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Camera;
namespace anim {
class Animator;
}
namespace ui {
struct UiDrawList;
}

// The pose an animation state shows: "Idle", "Run", "Atk1"/"Atk*", "TakeDame", "Die", "Victory",
// "Def", "Skill*"; anything else idles.
render::PoseState pose_state_for(std::string_view stateName);
// Pose of an object from its animator (state, seconds in it, "AtkSpd" as the attack's rate); an
// object without one idles at `idleTime`.
render::PoseParams pose_from_animator(const anim::Animator* animator, float idleTime);

// Pixel size of a picture by resource path, zero when unknown (nine-slice borders need it).
using PictureSizeFn = std::function<glm::ivec2(const std::string& path)>;
// Appends screen-canvas draw items as the renderer's UI items, in order, with clip pushes and pops
// around runs of clipped items.
void append_ui_items(const ui::UiDrawList& in, render::UiLayer& out, const PictureSizeFn& pictureSize);
// Reads the width and height from a PNG's header; zero when the file is missing or not a PNG.
glm::ivec2 png_size(const std::filesystem::path& file);

class SceneRenderer : public Service {
public:
    explicit SceneRenderer(Engine& engine);
    ~SceneRenderer() override;

    // Models resolve through this library (the renderer's own, on the desktop). Without one, a
    // library over the content folder is made on first need.
    void set_model_library(render::ModelLibrary* library);
    render::ModelLibrary& models();

    // Layout measures text with the backend's fonts from now on; nullptr gives back the measure
    // that was installed before.
    void attach_renderer(render::Renderer* renderer);

    // Rebuilds list() from the scene; the after-late-tick hook calls it every frame.
    void fill();
    const render::RenderList& list() const { return mList; }
    render::RenderList& list() { return mList; }
    // Frame number of the last fill (0 before the first).
    std::int64_t filled_frame() const { return mFilledFrame; }

    // Off: the hook leaves the list alone (a screen that draws its own list).
    bool enabled = true;

    // Systems that draw from arrays of their own (a battle's health bars, its floating numbers)
    // add to the list after the scene's objects, each as its batch, in the order they were added.
    using Source = std::function<void(render::RenderList&)>;
    int add_source(Source source);
    void remove_source(int id);

private:
    void fill_world_canvases();
    void warn_once(const std::string& key, const std::string& message);
    glm::ivec2 picture_size(const std::string& path);

    Engine& mEngine;
    int mHook = 0;
    render::ModelLibrary* mModels = nullptr;
    std::unique_ptr<render::ModelLibrary> mOwnModels;
    render::Renderer* mRenderer = nullptr;
    ui::TextMeasure::Fn mMeasureBefore;  // while a renderer measures
    render::RenderList mList;
    std::vector<Camera*> mViewCameras;  // this frame's cameras that draw into textures
    std::unique_ptr<ui::UiDrawList> mUi;
    std::map<std::string, glm::ivec2, std::less<>> mPictureSizes;
    std::set<std::string, std::less<>> mWarned;
    std::int64_t mFilledFrame = 0;
    std::vector<std::pair<int, Source>> mSources;
    int mNextSource = 1;
};

}  // namespace engine
