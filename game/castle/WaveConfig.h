#pragma once
// One wave of a castle-defence stage: when it comes (seconds after the wave before it started, or
// after the lead-in or the pause for the first) and how many troops it brings.
struct WaveConfig {
    int mWaveId = 1;
    float mDelayTime = 1.f;
    int mNumOfMons = 3;
    int mBossId = -1;  // bosses join between cycles, never inside a wave
};
