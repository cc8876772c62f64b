#pragma once
// What one spawner produces: troop type, level and seconds between spawns.
class CharSpawnerAttribute {
public:
    CharSpawnerAttribute() = default;
    CharSpawnerAttribute(int charId, int charLevel, float speedSpawn) : CHAR_ID(charId), CHAR_LEVEL(charLevel), mSpeedSpawn(speedSpawn) {}

    int CHAR_ID = 0;
    int CHAR_LEVEL = 1;
    float mSpeedSpawn = 3.0f;
};
