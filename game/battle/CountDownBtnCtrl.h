#pragma once
// A skill button's cooldown, shown as a radial fill that grows back to full.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

namespace engine::ui {
class Image;
}

class CountDownBtnCtrl : public engine::Behaviour {
public:
    float mDuration = 10.f;                // the cooldown, seconds
    float mCounter = 0.f;                  // seconds elapsed; equal to mDuration when ready
    engine::Ref<engine::ui::Image> mFill;  // empty: the filled image on or under this button

    bool IsReady() const { return !mSettled || mCounter == mDuration; }
    // Only when ready: the cooldown begins and the fill empties.
    void StartCounter();
    void ResetCounter();

protected:
    void on_create() override;
    void on_start() override;
    void tick() override;

private:
    engine::ui::Image* Fill();
    // Kept in double so that 600 frames of 1/60 s make exactly 10 s, not 9.99999.
    double mElapsed = 0.0;
    bool mSettled = false;  // false until first used: ready, whatever mDuration was set to
    void Settle();
};
