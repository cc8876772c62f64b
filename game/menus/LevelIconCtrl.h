#pragma once
// One button of the grid stage list.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class LevelMenu;

class LevelIconCtrl : public engine::Behaviour {
public:
    int mLevelId = -1;
    engine::Ref<LevelMenu> mLevelMenu;

    void OnClick();
};
