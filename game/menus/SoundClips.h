#pragma once
// Loads a sound clip for the players, or nothing: a missing or broken clip is named in the log and
// the game goes on without that sound.
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace SoundClips {

// The effect clips of the sound manager, by field.
struct EffectPaths {
    std::string_view mWinBattle = "Audio/Sfx/WinBattle";
    std::string_view mLoseBattle = "Audio/Sfx/LoseBattle";
    std::string_view mDefSound = "Audio/Sfx/DefHorn";
    std::string_view mAtkSound = "Audio/Sfx/AtkHorn";
    std::string_view mAtkSpawnSpd = "Audio/Sfx/SpawnSpeedBoost";
    std::string_view mAtkSpd = "Audio/Sfx/AttackSpeedBoost";
    std::string_view mGoldCollect = "Audio/Sfx/GoldCollect";
    std::string_view mGemCollect = "Audio/Sfx/GemCollect";
    std::string_view mUsedGold = "Audio/Sfx/UsedGold";
    std::string_view mUsedGem = "Audio/Sfx/UsedGem";
    std::string_view mtroopUnlock = "Audio/Sfx/TroopUnlock";
};

std::shared_ptr<const engine::AudioClip> TryLoad(std::string_view path);
}
