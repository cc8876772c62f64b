#pragma once
// Draw components: what a scene object looks like. Game code adds them in its templates and never
// asks whether anything is drawn; the scene renderer reads them after late tick and the backend
// (none at all headless) draws what it was handed.
#include "engine/core/Behaviour.h"
#include "engine/render/Model.h"
#include "engine/render/RenderList.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A low-poly model by resource path ("Models/Props/Crate"), posed from the object's Animator.
class ModelRenderer : public Behaviour {
public:
    ModelRenderer() = default;
    explicit ModelRenderer(std::string modelPath) : model(std::move(modelPath)) {}

    std::string model;        // resource path of the model file
    render::Color tint{1.f};  // multiplies the model's colours (a frozen troop turns blue)
    bool cast_shadow = true;  // a blob under it
    float scale = 1.f;        // on top of the object's own scale

    // The take-damage blink: white that fades out over `seconds` of game time.
    void flash(float seconds = 0.15f);
    // 0..1 at the current game time.
    float flash_amount() const;

    // The id the scene renderer resolved `model` to (kNoModel until then, or when it failed).
    render::ModelId model_id() const { return mId; }

private:
    friend class SceneRenderer;
    render::ModelId mId = render::kNoModel;
    std::string mResolved;  // the path mId belongs to; a changed `model` is resolved again
    double mFlashStart = 0.0;
    float mFlashLength = 0.f;
};

// The sun of a scene: light travels along the object's forward axis. A scene without one gets the
// renderer's default light.
class DirectionalLight : public Behaviour {
public:
    render::Color color{1.f, 0.97f, 0.9f, 1.f};
    render::Color ambient{0.42f, 0.45f, 0.52f, 1.f};
};

// Marks a flying shot so it is drawn as one. It decides nothing: the flight is the simulation's.
// The drawn direction is the way the object moved since the last frame (its forward while still).
class ProjectileView : public Behaviour {
public:
    ProjectileView() = default;
    explicit ProjectileView(render::ProjectileKind k) : kind(k) {}
    render::ProjectileKind kind = render::ProjectileKind::Arrow;

    // "Arrow", "FireBall", "Shell" (any case; "fireball" too).
    static std::optional<render::ProjectileKind> kind_from_name(std::string_view name);

private:
    friend class SceneRenderer;
    glm::vec3 mLast{0.f};
    glm::vec3 mDirection{0.f, 0.f, 1.f};
    bool mSeen = false;
};

}  // namespace engine
