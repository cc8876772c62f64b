#pragma once
// Keeps the main canvas, and with it every menu, alive while the battle scenes are loaded. The
// first one becomes the instance; a canvas brought up by a later load of "MainGame" removes itself.
#include <string_view>

#include "engine/core/Behaviour.h"

class MainSceneCanvasCtr : public engine::Behaviour {
public:
    static constexpr std::string_view OBJECT_NAME = "MainCanVas";
    static MainSceneCanvasCtr* Instance();

    bool IsDuplicate() const { return mIsDuplicate; }

protected:
    void on_create() override;
    void on_destroy() override;

private:
    bool mIsDuplicate = false;
};
