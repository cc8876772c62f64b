#pragma once
// The effects player on "SoundPlayer": victory, defeat, horns, skill sounds, coins and gems. One for
// the whole process, kept across scene loads; a later copy removes itself when it is created.
#include <memory>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/services/SoundClips.h"
#include "game/services/eSoundDef.h"

class SoundMng : public engine::Behaviour {
public:
    static constexpr std::string_view OBJECT_NAME = "SoundPlayer";

    // The live instance, or nullptr before one is created (and after it is destroyed).
    static SoundMng* Instance();

    // The clip paths (content/Audio/...) of the effects the scene does not set itself.
    static constexpr SoundClips::EffectPaths DEFAULT_CLIPS{};
    // Loads every clip of DEFAULT_CLIPS that is not set yet; a missing clip stays empty (and silent)
    // and is named in the log. Returns how many could not be loaded.
    int LoadDefaultClips();

    void PlaySound(eSoundDef sound);
    void PlayCollectSound(int item);  // the gem sound for cash, the gold sound otherwise
    void PlayUsingItem(int item);     // the used-gem sound for cash, the used-gold sound otherwise

    void SetVolum(float vl);  // clamped to 0..1, applied at once, not yet saved
    float GetVolume() const { return mDefaultVolum; }
    void SaveSetting();  // writes "SoundVolume"

    // Scene-set parts.
    engine::Ref<engine::AudioSource> mSoundPlayer;
    bool mIsAllowSound = true;
    std::shared_ptr<const engine::AudioClip> mWinBattle, mLoseBattle, mDefSound, mAtkSound, mAtkSpawnSpd, mAtkSpd, mGoldCollect,
        mGemCollect, mUsedGold, mUsedGem, mtroopUnlock;

protected:
    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    void PlayClip(const std::shared_ptr<const engine::AudioClip>& clip);

    float mDefaultVolum = 1.f;
    bool mIsDuplicate = false;
};
