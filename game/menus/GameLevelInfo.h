#pragma once
// The stage information popup: the stage's enemy troops with their levels, its boss, its rewards
// (coins as paid, 5.5 per unit), and the fight button that starts the battle. Locked stages never
// reach it: the strip's locked icons are not clickable and the Stages grid refuses them.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"

class GameLevelInfo : public engine::Behaviour {
public:
    static constexpr float Hight_boss = 1100.f;
    static constexpr float Hight_Non_boss = 820.f;

    // Scene-set.
    engine::Ref<engine::Entity> mEnemyPanel;
    std::string mEnemyPrefab;  // template: children "Mask/Character" (picture) and "Text" (level)
    engine::Ref<engine::Entity> mRewardContent;
    std::string mItemRewardPrefab;       // template: children "Icon" and "Text_Value"
    engine::Ref<engine::Entity> mPopup;  // the panel whose height follows the boss block
    engine::Ref<engine::Entity> mBossObj;
    engine::Ref<engine::ui::Image> mBossImg;
    engine::Ref<engine::ui::Text> mbossLvl;
    engine::Ref<engine::ui::Text> mLevelTitle;
    engine::Ref<engine::Entity> mPopupNode;  // slides in and out

    void ShowPopup(int battleId);
    void OnEnter();
    void OnExit();
    void HidePopup() { OnExit(); }
    void FightBattle();
    // Takes the player into the stage's battle: the app shell hands it down (the main scene's
    // builder); without it the fight button only closes the popup.
    std::function<void(int stage)> mOnFight;

    int GetLevelId() const { return mLevelId; }

private:
    engine::Entity* Root() const;
    static void ClearChildren(engine::Entity* parent);

    int mLevelId = -1;
};
