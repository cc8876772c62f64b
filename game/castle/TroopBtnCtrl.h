#pragma once
// One troop button of the castle-defence battle panel: sends a fixed number of troops of one type
// out of the castle for a fixed energy price, then reloads. Locked for a troop the player does not
// own (level 0 or no row at all).
#include <functional>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/ui/Graphic.h"

class TroopBtnCtrl : public engine::Behaviour {
public:
    int mTroopId = 0;
    engine::Ref<engine::ui::Image> mShadowPanel;  // reload cover, filled from 1 to 0
    engine::Ref<engine::ui::Image> mEnergyPanel;  // shown while the energy is short of the price
    engine::Ref<engine::ui::Image> mLockPanel;
    engine::Ref<engine::Entity> mButtonObj;  // the pressable part, hidden while locked
    float mReloadTime = 2.f;
    int mNumOfTroop = 1;
    int mEnergyRequire = 50;
    engine::Ref<engine::ui::Text> mEnergyTxt;
    std::shared_ptr<const engine::AudioClip> mSpawnedAudio;
    engine::Ref<engine::AudioSource> mSoundPlayer;  // the mode's sound player
    engine::Ref<engine::ParticleEffect> mSpawnVFX;  // optional
    bool mIsUnlocked = false;

    // Handed down by the mode controller: send `num` troops of `troopId` out of the castle.
    std::function<void(int num, int troopId)> mSend;

    void StartLvl(int lvl);
    void OnClick();
    bool IsReloading() const { return mShadowPanel && mShadowPanel->entity().active_self(); }
    bool IsShortOfEnergy() const;
    // Unlocked, loaded and paid for: a press sends troops.
    bool IsReady() const { return mIsUnlocked && !IsReloading() && !IsShortOfEnergy(); }

protected:
    void on_start() override;
    void tick() override;
};
