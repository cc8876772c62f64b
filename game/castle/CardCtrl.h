#pragma once
// One troop card shown in the chest opening panel: a background by rarity, the troop's picture and
// the number of cards of that troop the chest gave.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"

class CardCtrl : public engine::Behaviour {
public:
    // Backgrounds by rarity (picture paths): normal, rare, epic, legend.
    std::string mGreenBg = "Sprites/UI/card_bg_green";
    std::string mBlueBg = "Sprites/UI/card_bg_blue";
    std::string mYellowBg = "Sprites/UI/card_bg_yellow";
    std::string mPupureBg = "Sprites/UI/card_bg_purple";
    engine::Ref<engine::ui::Image> mbgImg;
    engine::Ref<engine::ui::Image> mCharImg;
    engine::Ref<engine::ui::Text> mValueTxt;

    // `type` is the rarity 0..3 (ChestMenuCtrl::GetTroopType); anything else reads as normal.
    void Init(std::string charImg, int type, int value);

    static const std::string& BackgroundFor(const CardCtrl& card, int type);
};
