#pragma once

// The short effects of the sound manager.
enum eSoundDef : int {
    SOUND_WIN_BATTLE = 0,
    SOUND_LOSE_BATTLE = 1,
    SOUND_DEF_HORN = 2,
    SOUND_ATK_HORN = 3,
    SOUND_ATK_SPD_BOOST = 4,
    SOUND_SPAWN_SPD_BOOST = 5,
    SOUND_TROOP_UNLOCK = 6,
};
