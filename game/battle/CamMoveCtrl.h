#pragma once
// Lets the player pan the battle camera sideways by dragging across the field.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

#include <glm/glm.hpp>

namespace engine {
class Camera;
}

class CamMoveCtrl : public engine::Behaviour {
public:
    // The default x range of the camera; a scene sets its own to fit its framing.
    static constexpr float MIN_X = -3.7f;
    static constexpr float MAX_X = 7.8f;
    static constexpr float DEAD_ZONE_PIXELS = 5.f;

    float mMoveSpeed = 0.01f;  // world units per pixel of drag (per canvas unit with mSpeedPerCanvasUnit)
    // The drag is measured in canvas units (1080 across any screen), so the same swipe pans as far
    // on a small phone as on a large one.
    bool mSpeedPerCanvasUnit = false;
    // The camera's x range: from here the outer portals and the field's edges are in view, and
    // nothing beyond the field is.
    float mMinX = MIN_X, mMaxX = MAX_X;
    glm::vec2 mTouchPos{0.f};
    int mTouchID = -1;
    bool mActiveControl = false;
    float mMoveAcceleration = 0.f;
    bool mIsAllowMove = true;
    std::vector<engine::Ref<engine::Entity>> mlistLimitPoint;
    bool mActiveZoomCtrl = false;
    float MouseZoomSpeed = 15.f;
    float TouchZoomSpeed = 0.03f;
    float ZoomMinBound = 1.7f;
    float ZoomMaxBound = 3.54f;
    engine::Ref<engine::Camera> cam;

    void SetAllowMove(bool isMove) { mIsAllowMove = isMove; }
    void Zoom(float deltaMagnitudeDiff, float speed);

protected:
    void on_start() override;
    void tick() override;
};
