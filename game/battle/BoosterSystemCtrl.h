#pragma once
// The pre-battle booster menu (scene object "BoosterSystem"): one randomly drawn booster type on
// offer in a free low and an advertisement-paid high strength, a 300-coin re-draw, and the chosen
// booster's icon.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "game/battle/units/eBoosterType.h"

#include <string>
#include <vector>

namespace engine::ui {
class Button;
}
class BoosterItemCtrl;

class BoosterSystemCtrl : public engine::Behaviour {
public:
    std::vector<std::string> mBoosterList;     // scene: template paths, one per type and level
    engine::Ref<engine::Entity> mListBoostUI;  // the row of the two offered buttons; its parent is the menu
    engine::Ref<engine::Entity> mBoosterIcon;
    engine::Ref<engine::Entity> mRefreshBtn;
    engine::Ref<engine::Entity> mplayBtn;
    eBoosterType mCurrentType = BOOST_NONE;
    engine::Ref<engine::ui::Button> TutorialStepChoosBoost;
    float MOVE_RATE = 100.f;
    float DEF_Rate = 65.f;
    float ATK_Rate = 40.f;
    float ATK_SPD_Rate = 15.f;
    float ARCHER_ATK_RATE = 5.f;
    engine::Event<BoosterItemCtrl&> mOnBoosterChosen;  // the battle's booster, once its icon is up

    void GenRandomItem();
    void RefreshBoostItems();
    void ApplyBoost(BoosterItemCtrl* item);
    // The template path for (type, level), or "" when the list has none.
    std::string GetBooster(eBoosterType type, eBoosterLevel level) const;
    void SetVisibleBoostMenu(bool visible);
    void RestartGame();

    // The type a draw r (0..98) gives.
    eBoosterType TypeForDraw(int r) const;
    // The buttons on offer now, low first.
    std::vector<BoosterItemCtrl*> OfferedItems() const;

    static constexpr int REDRAW_COST = 300;
    static constexpr float ICON_SCALE = 0.372f;
    // The chosen booster's amount under its badge, in the card's own units (before ICON_SCALE).
    static constexpr float BADGE_VALUE_FONT = 96.f;
    static constexpr float BADGE_VALUE_WIDTH = 420.f;
    static constexpr const char* NO_COIN_TEXT = "You don't have enough coins.";

protected:
    void on_start() override;
};
