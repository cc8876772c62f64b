#pragma once
// One attack wave of the enemy's script: wait, then boost the spawners (and maybe form up) for a
// while, then the attack order.
struct EnemyBattleWay {
    float mWaitTime = 0.f;       // seconds before the way starts
    float mBoostSpawnSpd = 0.f;  // spawn boost rate: the spawners' timers run at 1 + rate times speed
    int mFormId = -1;            // formation 0..3 to form up in; anything else means none
    float mDefTime = 0.f;        // seconds the boost and the formation last before the attack
};
