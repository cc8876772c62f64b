#pragma once
// The background music on "BgMusicPlayer": the menu track or the battle track, with its own
// volume. One for the whole process, kept across scene loads; a later copy removes itself.
#include <memory>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class BgMusicMng : public engine::Behaviour {
public:
    static constexpr std::string_view OBJECT_NAME = "BgMusicPlayer";
    static constexpr std::string_view DEFAULT_MENU_MUSIC = "Audio/Music/main_theme";
    static constexpr std::string_view DEFAULT_BATTLE_MUSIC = "Audio/Music/battle_theme";

    static BgMusicMng* Instance();

    // Loads the default tracks that are not set; returns how many could not be loaded.
    int LoadDefaultClips();

    // Always starts the chosen track from its beginning.
    void PlayBattleSound(bool isBattleSound);
    void PauseSound();
    void ResumseSound();  // continues from where it was paused

    void SetVolum(float vl);  // clamped to 0..1, applied at once, not yet saved
    float GetVolume() const { return mDefaultVolum; }
    void SaveSetting();  // writes "MusicVolum"

    std::shared_ptr<const engine::AudioClip> mBgSound;
    std::shared_ptr<const engine::AudioClip> mBgBattleSound;
    engine::Ref<engine::AudioSource> mSoundPlayer;

protected:
    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    float mDefaultVolum = 1.f;
    bool mIsDuplicate = false;
};
