#pragma once
// The "new troop" panel ("unlockTroopMenu" under the main canvas): a troop just obtained, turning
// in the 3D viewer, with its name and description, over whatever page it was obtained on.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"

class TroopDetail3DCtrl;

class unlockTroopMenu : public engine::Behaviour {
public:
    static constexpr std::string_view OBJECT_NAME = "unlockTroopMenu";

    // Scene-set.
    engine::Ref<engine::ui::RawImage> m3dTroop;  // shows the viewer
    engine::Ref<engine::ui::Text> mTroopNameTxt, mTroopDescTxt;

    void OnEnter(int troopId);
    // Hides the panel, and the viewer too unless the detail panel under it still shows it.
    void OnExit();

    static unlockTroopMenu* Create(engine::Engine& e, engine::Transform* canvas);
};
