#pragma once
// The commander page (MENU_COMMANDER): the player unlocks commanders with cash and picks the one
// who leads the army; the battle offers the chosen one's skills (the knight's shield and troop
// burst, the mage's lightning and frost). The archer is shown as coming soon. The selection lives
// in the profile, where every battle reads it at its start.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/menus/MenuPage.h"

class CommanderMenu : public engine::Behaviour, public MenuPage {
public:
    static constexpr std::string_view OBJECT_NAME = "CommanderMenu";
    static constexpr int KNIGHT = 0, MAGE = 1, ARCHER = 2;
    static constexpr int COMMANDER_COUNT = 3;
    static constexpr int mKnightCost = 5050;
    static constexpr int mMageCost = 7050;
    static constexpr std::string_view NOT_ENOUGH_CASH = "You don't have enough cash.";

    // Scene-set.
    engine::Ref<engine::Entity> m3DViewer;       // the preview stage (Commander3D)
    engine::Ref<engine::ui::Button> mUnlockBtn;  // child 0: price group (first child: price text); child 1: label
    engine::Ref<engine::Entity> mComingSoonBtn;
    engine::Ref<engine::Entity> mKnightSkills, mArcherSkills, mMageSkills;
    engine::Ref<engine::Entity> mLockIcon;
    engine::Ref<engine::Entity> mCommanderList;  // one entry per commander id, each with a "FocusImg"
    engine::Ref<engine::ui::Button> mSelectBtn;  // child 0: its label
    engine::Ref<engine::ui::Text> mNameTxt;      // the commander's name over the viewer
    std::string mSelectedSprite, mUnselectedSprite;

    void OnEnter() override;
    void OnExit() override;
    // Bound to the entries of mCommanderList.
    void ShowCommander(int id);
    // Bound to the unlock button: pays for the commander on display and selects it.
    void OnUnlockChar();
    // Bound to the select button: selects the commander on display, or clears the selection when
    // it is the selected one.
    void OnUserSelected();

    int CurrentHeroId() const { return mCurrentHeroId; }
    // The cash price of a commander; 0 for one that is not for sale (the archer).
    static int PriceOf(int id);
    static std::string NameOf(int id);

    // The page (hidden, with its viewer) under `canvas`.
    static CommanderMenu* Create(engine::Engine& e, engine::Transform* canvas);

protected:
    void on_start() override;

private:
    void SetSelectLook(bool selected);
    engine::ui::Text* UnlockLabel() const;
    engine::Entity* PriceGroup() const;

    int mCurrentHeroId = -1;
};
