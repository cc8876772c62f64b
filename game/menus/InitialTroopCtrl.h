#pragma once
// One entry of the troops page's initial-troop chooser: a troop the battle may open with. A locked
// one wears its "LockPanel" and a tap on it shows the troop's detail panel (where it is unlocked);
// a tap on an unlocked one makes it the initial troop and tells the page, which redraws the chooser.
#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"

class InitialTroopCtrl : public engine::Behaviour {
public:
    static constexpr std::string_view LOCK_PANEL = "LockPanel";
    using ChosenFn = std::function<void(int /*troopId*/)>;

    // `onChosen` is the page's UpdateInitTroopUI.
    void Init(ChosenFn onChosen, int id, bool unlocked);
    void OnClick();

    int GetId() const { return mId; }
    bool IsUnlocked() const { return mIsUnlocked; }

protected:
    void on_start() override { ApplyLock(); }

private:
    void ApplyLock();

    ChosenFn mOnChosen;
    int mId = 0;
    bool mIsUnlocked = false;
};
