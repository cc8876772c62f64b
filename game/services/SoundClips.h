#pragma once
// Loads a sound clip for the players, or nothing: a missing or broken clip is named in the log and
// the game goes on without that sound.
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace SoundClips {

// The effect clips of the sound manager, by field (content/Audio/manifest.json names the same).
struct EffectPaths {
    std::string_view mWinBattle = "Audio/Sfx/win_battle";
    std::string_view mLoseBattle = "Audio/Sfx/lose_battle";
    std::string_view mDefSound = "Audio/Sfx/def_horn";
    std::string_view mAtkSound = "Audio/Sfx/atk_horn";
    std::string_view mAtkSpawnSpd = "Audio/Sfx/spawn_spd_boost";
    std::string_view mAtkSpd = "Audio/Sfx/atk_spd_boost";
    std::string_view mGoldCollect = "Audio/Sfx/gold_collect";
    std::string_view mGemCollect = "Audio/Sfx/gem_collect";
    std::string_view mUsedGold = "Audio/Sfx/used_gold";
    std::string_view mUsedGem = "Audio/Sfx/used_gem";
    std::string_view mtroopUnlock = "Audio/Sfx/troop_unlock";
};

std::shared_ptr<const engine::AudioClip> TryLoad(std::string_view path);
}  // namespace SoundClips
