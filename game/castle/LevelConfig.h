#pragma once
// A castle-defence stage's enemy schedule: its waves in order and the lists each wave draws its
// troop types and its level from (a value listed twice is drawn twice as often).
#include <vector>

#include "game/castle/WaveConfig.h"

struct LevelConfig {
    int mId = 0;
    std::vector<WaveConfig> mListWaves;
    std::vector<int> mListMonster;
    std::vector<int> mListLvlMonster;
};
