#pragma once
// One button of the grid stage list.
#include <functional>

#include "engine/core/Behaviour.h"

class LevelIconCtrl : public engine::Behaviour {
public:
    int mLevelId = -1;
    // What a tap opens, handed down by the stage list: the stage's information popup.
    std::function<void(int levelId)> mOnClick;

    void OnClick();
};
