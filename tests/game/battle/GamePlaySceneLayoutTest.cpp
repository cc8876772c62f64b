/*
 * Tests the loading of the battle scene's layout data. One test loads the shipped layout and
 * checks that its positions fit together: boss, camera range and spawner places against the ground
 * bounds. The other feeds small JSON texts with one fault each to the parser and compares the file
 * and key named in the error.
 */
#include "game/battle/GamePlaySceneLayout.h"

#include "engine/io/Json.h"

#include <gtest/gtest.h>

namespace {

// The key a bad layout is reported at, or "" when it loads.
std::string FaultKey(const std::string& main, const std::string& spawners) {
    try {
        GamePlaySceneLayout L = GamePlaySceneLayout::Parse(main, "main.json");
        L.ParseSpawners(spawners, "spw.json");
    } catch (const engine::ContentError& e) {
        return e.file() + ":" + e.key();
    }
    return "";
}

// A small layout that loads without a fault. The tests change one piece of it at a time, so an
// error can be traced to that change.
const char* kMain = R"({"ground": {"y": -73.5, "min": [-10, 64], "max": [14, 138]},
  "forms": {"Player": [[[0, 86]]], "Enemy": [[[0, 116]]]},
  "camera": {"position": [2, -45, 62], "look_at": [2, -73.5, 99], "pan_min": -3.7, "pan_max": 7.8},
  "boss_spawn": [0, -73.5, 122],
  "skills": {"cooldowns": {"knight_1": 1, "knight_2": 1, "mage_lightning": 1, "mage_frozen": 1, "spawn_spd": 1, "atk_spd": 1},
             "lightning_range": 4, "frozen_range": 5},
  "boosters": [{"type": 0, "level": 1, "value": 0.2}]})";

TEST(GamePlaySceneLayoutTest, ShippedLayoutCoversTheFieldAndTheFixedPositions) {
    const GamePlaySceneLayout L = GamePlaySceneLayout::Load();
    // The boss appears on the enemy side of the field, on the ground.
    EXPECT_EQ(L.boss_spawn, glm::vec3(0.f, -73.5f, 122.f));
    EXPECT_FLOAT_EQ(L.ground_y, L.boss_spawn.y);
    // The ground bounds are 2D: their y is the world z, so this compares the boss with the middle
    // of the field's depth.
    EXPECT_GT(L.boss_spawn.z, (L.ground_min.y + L.ground_max.y) * 0.5f);
    EXPECT_LT(L.boss_spawn.z, L.ground_max.y);
    // The camera pan range stays over the field, on both sides of where the camera starts.
    EXPECT_FLOAT_EQ(L.pan_min, -0.8f);
    EXPECT_FLOAT_EQ(L.pan_max, 4.8f);
    EXPECT_LE(L.pan_min, L.camera_position.x);
    EXPECT_GE(L.pan_max, L.camera_position.x);
    EXPECT_GT(L.pan_min, L.ground_min.x);
    EXPECT_LT(L.pan_max, L.ground_max.x);
    // Every spawner place lies on the field, the player's at the near end, the enemy's at the far one.
    for (const auto& [side, byCount] : L.spawner_layouts)
        for (const auto& [n, places] : byCount) {
            // The map key is the number of spawners, so a layout for n must list exactly n places.
            ASSERT_EQ(static_cast<int>(places.size()), n);
            for (glm::vec2 p : places) {
                EXPECT_TRUE(p.x > L.ground_min.x && p.x < L.ground_max.x && p.y > L.ground_min.y && p.y < L.ground_max.y);
                // Compares two truth values, so it checks both sides at once. With the boss at z
                // 122 the dividing line is 102: player places must lie below it and enemy places
                // must not.
                EXPECT_EQ(p.y < L.boss_spawn.z - 20.f, side == "Player") << side << " " << n;
            }
        }
    EXPECT_EQ(L.forms.at("Player").size(), 4u);
    EXPECT_EQ(L.forms.at("Enemy").size(), 4u);
    EXPECT_EQ(L.boosters.size(), 12u);
    EXPECT_EQ(L.obstacle_sets.size(), 10u);
}

TEST(GamePlaySceneLayoutTest, BadLayoutsNameTheFileAndTheKey) {
    const std::string spw = R"({"Enemy": {"Spw_1": [[0, 128]]}, "Player": {"Spw_1": [[0, 76]]}})";
    EXPECT_EQ(FaultKey(kMain, spw), "");
    // The number in the key must match the list: Spw_2 with a single place is a fault. The next
    // cases have a suffix that is no number, a point with one coordinate, and a missing side.
    EXPECT_EQ(FaultKey(kMain, R"({"Enemy": {"Spw_2": [[0, 128]]}, "Player": {}})"), "spw.json:Enemy.Spw_2");
    EXPECT_EQ(FaultKey(kMain, R"({"Enemy": {"Spw_x": []}, "Player": {}})"), "spw.json:Enemy.Spw_x");
    EXPECT_EQ(FaultKey(kMain, R"({"Enemy": {"Spw_1": [[0]]}, "Player": {}})"), "spw.json:Enemy.Spw_1[0]");
    EXPECT_EQ(FaultKey(kMain, R"({"Enemy": {}})"), "spw.json:Player");
    std::string noGround = kMain;
    // The length 8 covers the word with both quotes. If the searched text ever disappears from
    // kMain, find returns npos and replace throws, so the test cannot pass unnoticed on an
    // unchanged layout.
    noGround.replace(noGround.find("\"ground\""), 8, "\"grund\"");
    EXPECT_EQ(FaultKey(noGround, spw), "main.json:ground");
    std::string badCd = kMain;
    // A cooldown of 0 is rejected, and the reported key gives the full path down to the single
    // skill.
    badCd.replace(badCd.find("\"atk_spd\": 1"), 12, "\"atk_spd\": 0");
    EXPECT_EQ(FaultKey(badCd, spw), "main.json:skills.cooldowns.atk_spd");
}

}  // namespace
