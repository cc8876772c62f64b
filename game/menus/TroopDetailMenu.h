#pragma once
// The troop detail panel ("TroopDetailMenu" under the main canvas): the troop turning in the 3D
// viewer (its silhouette while locked), its stats at its level beside the next level's, its
// description, the card bar toward the next step and the button that takes it: "Unlock" for one
// card, or a level-up for 5 × level cards and the next level's coins. The button is lit only when
// both are there. The arrows walk through the troops 0-7, 50, 51 round both ends. It also unlocks
// the special troops 7, 50 and 51 that their shop packs buy.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class TroopDetail3DCtrl;

class TroopDetailMenu : public engine::Behaviour {
public:
    static constexpr std::string_view OBJECT_NAME = "TroopDetailMenu";
    static constexpr float UNLOCK_REDRAW_DELAY = 1.2f;
    static constexpr float UNLOCK_EFFECT_TIME = 1.f;
    static constexpr float LIT = 1.f;  // the button's grey levels: lit, and dimmed out of reach
    static constexpr float DIMMED = 0.2f;

    // Scene-set texts; an empty one is skipped.
    engine::Ref<engine::ui::Text> mName, mHP, mAtk, mDef, mAtkSpd, mAtkRange, mMoveSpd, mLevelTxt, mDescTxt, mCartNumberTxt, mCoinTxt,
        mCashTxt;
    // The next level's values beside the stats (hidden at the top level and while locked).
    engine::Ref<engine::ui::Text> mNextHP, mNextAtk, mNextDef, mNextAtkSpd, mNextAtkRange, mNextMoveSpd;
    engine::Ref<TroopDetail3DCtrl> mTroop3D;
    engine::Ref<engine::ui::Button> mUpdateBtn;  // its text child "Text_Gold" carries the price
    engine::Ref<engine::ui::RawImage> mTroopImage;
    std::string m3dTexture;  // the viewer's picture: an offscreen view's name
    engine::Ref<engine::ui::Slider> mCardSlider;

    // Shows the panel's troop: links the viewer, shows it, fills the panel, writes the currencies.
    void OnEnter(int troopId);
    // Fills the panel with a troop.
    void InitTroopByID(int id);
    // Bound to the upgrade/unlock button.
    void OnUpgradeTroop();
    // Bound to the arrows: -1 the previous troop, +1 the next.
    void ShowTroop(int continuosValue);
    // Bound to the close button: back to the troops page, the panel and the viewer hidden.
    void OnExit();

    void OnUnlockGolem() { UnlockSpecialTroop(7); }
    void UnlockWarMachine() { UnlockSpecialTroop(50); }
    void UnlockDragon() { UnlockSpecialTroop(51); }
    // Unlocks a troop without taking cards or currency, saves, and redraws the panel for it.
    void UnlockSpecialTroop(int id);

    int GetTroopId() const { return mTroopId; }
    bool IsUnlockSequenceRunning() const { return mUnlockRoutine.running(); }
    // The button's state as the player sees it.
    bool IsButtonLit() const;

    // The profile's part of a special unlock: reports it, unlocks the troop at level 1 and saves.
    // A troop the profile has never seen gets its entry first: the player paid for it, and an
    // unlock that only works on an existing entry would keep the coins and give nothing. A troop
    // already owned keeps its level. Returns whether the troop had an entry before.
    static bool UnlockSpecialTroopInProfile(int id);

    // Stats as the panel writes them: whole numbers, "0.0" for the attack speed and the range,
    // the plain number for the move speed.
    static std::string OneDecimal(float v);
    static std::string Plain(float v);

    // The panel (hidden) under `canvas`.
    static TroopDetailMenu* Create(engine::Engine& e, engine::Transform* canvas);

private:
    engine::Routine UnlockTroopProgress();
    void PlayUpgradeEffect();
    void SetButton(bool shown, const std::string& label, bool lit, bool priced);
    void WriteCurrencies();
    TroopDetail3DCtrl* Viewer();
    void ShowNewTroop(int id);

    int mTroopId = 0;
    engine::RoutineHandle mUnlockRoutine;
};
