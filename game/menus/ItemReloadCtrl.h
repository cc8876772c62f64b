#pragma once
// A radial reload indicator: the fill image on this object grows from empty to full over
// RELOAD_TIME seconds, then stays full until the next StartReload.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

namespace engine::ui {
class Image;
}

class ItemReloadCtrl : public engine::Behaviour {
public:
    float RELOAD_TIME = 1.f;
    engine::Ref<engine::ui::Image> mImage;  // empty: the image on this object

    void StartReload();
    bool IsReloading() const { return mIstartReload; }

protected:
    void on_start() override;
    void tick() override;

private:
    float Timer = 0.f;
    bool mIstartReload = false;
};
