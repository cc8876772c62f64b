#pragma once
// The panel that presents a troop met for the first time ("newTroopDetailMenu" under the main
// canvas): its picture, name and description. Closing it returns to the main map.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"

class newTroopDetailMenu : public engine::Behaviour {
public:
    static constexpr std::string_view OBJECT_NAME = "newTroopDetailMenu";

    // Scene-set.
    engine::Ref<engine::ui::Image> mTroopImage;
    engine::Ref<engine::ui::Text> mTroopNameTxt, mTroopDescTxt;

    void OnEnter(int troopId);
    // Hides the panel and shows the main map ("MainMenu" beside it under the canvas).
    void OnExit();

    static newTroopDetailMenu* Create(engine::Engine& e, engine::Transform* canvas);
};
