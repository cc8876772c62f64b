#pragma once
// The energy bar of a castle-defence battle: energy fills at a steady rate up to a cap, pays for the
// troop buttons, and can be spent on an in-battle upgrade (a higher cap and a fifth faster fill).
// The starting energy and the base rate come from the map's upgrade panel.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class EnergyMenuCtrl;

class EnergyCtrl : public engine::Behaviour {
public:
    static constexpr float UPGRADE_RATE = 1.2f;  // each in-battle upgrade fills this much faster

    // The one of the current scene; a second copy removes itself.
    static EnergyCtrl* Instance();

    engine::Ref<engine::ui::Slider> mEnergySlider;
    engine::Ref<engine::ui::Text> mCurrentEnTxt, mMaxEnTxt, mUpdateCost, mSpdTxt;
    float mEnergySpd = 3.f;
    float mDefualtEneSpd = 3.f;
    bool mActiveEnergy = false;
    int mInitialEnergy = 50;
    int mLevel = 0;
    // Scene data: the cap per level, and the energy price of the upgrade from each level.
    std::vector<int> mListMaxlvlValue{100, 150, 210, 280, 360};
    std::vector<int> mListRequireUpdateValue{50, 80, 120, 170, 0};
    engine::Ref<EnergyMenuCtrl> mEneMenu;
    engine::Ref<engine::ParticleEffect> mUpdateVFX;
    std::shared_ptr<const engine::AudioClip> mUpdateSound;
    engine::Ref<engine::AudioSource> mSoundPlayer;  // the mode's sound player
    engine::Ref<engine::Entity> mEneUpdateInactive;

    void SetActiveEnergy(bool active);
    void ResetEnergy();
    void UpdateEnergySpawner();
    void UseEnergy(float en);
    float GetCurrentEnergy() const { return mEnergy; }
    float Cap() const;
    bool AtTopLevel() const { return mLevel >= static_cast<int>(mListMaxlvlValue.size()) - 1; }
    // The price of the next upgrade; 0 at the top level.
    int UpgradePrice() const;
    bool CanUpgrade() const { return !AtTopLevel() && mEnergy >= static_cast<float>(UpgradePrice()); }

    static std::string SpdText(float spd);

protected:
    void on_create() override;
    void on_start() override;
    void on_destroy() override;
    void tick() override;

private:
    void ShowTexts();
    void ShowEnergy();

    float mEnergy = 0.f;
    bool mIsDuplicate = false;
};
