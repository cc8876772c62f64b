#include "game/castle/TroopBtnCtrl.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiTween.h"
#include "game/castle/EnergyCtrl.h"
#include "game/data/ArmyDefine.h"
#include "game/data/PlayerProfile.h"

void TroopBtnCtrl::on_start() {
    if (mEnergyTxt) mEnergyTxt->set_text(std::to_string(mEnergyRequire));
}

void TroopBtnCtrl::StartLvl(int /*lvl*/) {
    const ArmyDefine* a = PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(mTroopId);
    mIsUnlocked = a && a->ArmyLevel >= 1;
    if (mLockPanel) mLockPanel->entity().set_active(!mIsUnlocked);
    if (mButtonObj) mButtonObj->set_active(mIsUnlocked);
    // A new battle starts loaded: a reload left from the last one would hold the first press back.
    if (mShadowPanel) mShadowPanel->entity().set_active(false);
}

bool TroopBtnCtrl::IsShortOfEnergy() const {
    const EnergyCtrl* energy = EnergyCtrl::Instance();
    return !energy || static_cast<int>(energy->GetCurrentEnergy()) < mEnergyRequire;
}

void TroopBtnCtrl::tick() {
    if (!mIsUnlocked) return;
    if (mEnergyPanel) mEnergyPanel->entity().set_active(IsShortOfEnergy());
}

void TroopBtnCtrl::OnClick() {
    // The covers are checked as the player sees them, and the energy itself: a press in the frame
    // the energy dropped must not send troops on credit.
    if (!IsReady()) return;
    if (mEnergyPanel && mEnergyPanel->entity().active_self()) return;
    if (mSend) mSend(mNumOfTroop, mTroopId);
    if (engine::ui::Image* shadow = mShadowPanel.get()) {
        shadow->entity().set_active(true);
        shadow->set_fill_amount(1.f);
        engine::Ref<engine::ui::Image> ref(shadow);
        engine::ui::tween_fill(*shadow, 0.f, mReloadTime).on_complete([ref] {
            if (ref) ref->entity().set_active(false);
        });
    }
    if (EnergyCtrl* energy = EnergyCtrl::Instance()) energy->UseEnergy(static_cast<float>(mEnergyRequire));
    if (mSoundPlayer && mSpawnedAudio) mSoundPlayer->play_one_shot(mSpawnedAudio);
    if (mSpawnVFX) mSpawnVFX->play();
}
