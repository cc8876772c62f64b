#pragma once
// The flying icons shown when the player collects coins, cash or gems: a burst around this effect,
// then each icon flies into its counter and vanishes. Only the show: callers change the inventory
// and tell the counter themselves.
//
// Every position here is in canvas units of the receiving canvas, measured from its centre (the
// frame of a centre-anchored node directly under it), so the burst, the counters and a target
// object all meet in one frame on any screen shape.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

#include <glm/glm.hpp>

class Fx_Collect : public engine::Behaviour {
public:
    static constexpr float COIN_COUNTER_X = -83.f;
    static constexpr float CASH_COUNTER_X = 431.f;
    static constexpr float COUNTER_Y = 1060.f;

    std::string mItemVfx;                                // template path of one icon; empty or unknown: a plain icon picture
    std::string mIconSprite = "UI/ItemsIcon/icon_gold";  // picture of the plain icon
    int Num_Item = 8;
    engine::Ref<engine::Entity> mTargetTrans;  // optional destination object
    int mTarget = -1;                          // without a target object: 0 coins, else cash
    engine::Ref<engine::Entity> mMainCanVas;

    void SetTarget(int target);
    float PlayEffect();

    // A coin (target 0) or cash (target 1) effect bursting from the middle of `parent`.
    static Fx_Collect* Create(engine::Engine& e, engine::Transform* parent, const std::string& name, int target);

    // Where the icons fly, and this effect's own point, in the receiving canvas's centre frame.
    glm::vec2 Destination() const;
    glm::vec2 Origin() const;

protected:
    void on_start() override;

private:
    void FindCanvas();
    void SimulateVFX(glm::vec2 tar);
    // The canvas point of an object: where it is drawn on a screen canvas, or where the main camera
    // sees it for an object of the 3D world.
    glm::vec2 CentreFramePoint(const engine::Entity& obj) const;
};
