#include "game/battle/CountDownBtnCtrl.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"

void CountDownBtnCtrl::on_create() { mCounter = mDuration; }

void CountDownBtnCtrl::on_start() { Settle(); }

void CountDownBtnCtrl::Settle() {
    // The scene sets mDuration after creation, so the counter starts full only once it is first
    // used; a skill pressed in the frame its button first appears has begun its cooldown before
    // on_start, and that cooldown must stand.
    if (mSettled) return;
    mSettled = true;
    mCounter = mDuration;
    mElapsed = mDuration;
}

engine::ui::Image* CountDownBtnCtrl::Fill() {
    if (!mFill)
        for (auto* img : entity().get_components_in_children<engine::ui::Image>(true))
            if (img->type == engine::ui::ImageType::Filled) {
                mFill = img;
                break;
            }
    if (!mFill) mFill = entity().get_component<engine::ui::Image>();
    return mFill.get();
}

void CountDownBtnCtrl::StartCounter() {
    Settle();
    if (!IsReady()) return;
    mCounter = 0.f;
    mElapsed = 0.0;
    if (auto* f = Fill()) f->set_fill_amount(0.f);
}

void CountDownBtnCtrl::ResetCounter() {
    mSettled = true;
    if (auto* f = Fill()) f->set_fill_amount(1.f);
    mCounter = mDuration;
    mElapsed = mDuration;
}

void CountDownBtnCtrl::tick() {
    if (IsReady()) return;
    auto* f = Fill();
    if (f && mDuration > 0.f) f->set_fill_amount(mCounter / mDuration);
    mElapsed = std::clamp(mElapsed + static_cast<double>(engine().clock().delta_time()), 0.0, static_cast<double>(mDuration));
    // The last step of a cooldown lands on the duration itself, whatever the float rounding.
    mCounter = mElapsed >= static_cast<double>(mDuration) - 1e-9 ? mDuration : static_cast<float>(mElapsed);
    if (mCounter == mDuration && f) f->set_fill_amount(1.f);
}
