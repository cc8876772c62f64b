// The measuring battle: a small skirmish really fights (formations, then the clash with hits and
// combo skills), reports the keys `sim --skirmish --json` prints, plays the same battle with the
// reference target search, and leaves the process's data folder as it found it.
#include "engine/core/Log.h"
#include "engine/io/Storage.h"
#include "game/battle/units/CharSkillCtrl.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TargetSearch.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/sim/Skirmish.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Hit points of every living troop of both sides, in the engine's tag order.
std::vector<int> Hps(Skirmish& s) {
    std::vector<int> out;
    for (const char* tag : {CELL_TAG, VIRUS_TAG})
        s.Engine().for_each_with_tag(tag, [&](engine::Entity* e) {
            if (auto* c = e->get_component<CharacterBehavior>()) out.push_back(c->mHP);
        });
    return out;
}

long Sum(const std::vector<int>& v) {
    long n = 0;
    for (int x : v) n += x;
    return n;
}

class SkirmishTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log::set_stderr_enabled(false); }
};

TEST_F(SkirmishTest, ReportsTheSimKeysForItsSizeAndFrames) {
    SkirmishOptions o;
    o.troops = 31;  // an odd size: the extra troop is the player's
    Skirmish s(o);
    EXPECT_EQ(s.Alive(true), 16);
    EXPECT_EQ(s.Alive(false), 15);
    const nlohmann::ordered_json j = s.Run(30).ToJson();
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    const std::vector<std::string> want = {"troops", "frames", "frame_ms_mean", "frame_ms_p99", "rss_mb"};
    ASSERT_GE(keys.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 5), want);
    EXPECT_EQ(j["troops"], 31);
    EXPECT_EQ(j["frames"], 30);
    EXPECT_GT(j["frame_ms_mean"].get<double>(), 0.0);
    EXPECT_GE(j["frame_ms_p99"].get<double>(), 0.0);
    EXPECT_GT(j["rss_mb"].get<double>(), 1.0);
    EXPECT_EQ(j["target_search"], "grid");
}

TEST_F(SkirmishTest, FormsUpThenFightsWithSkills) {
    SkirmishOptions o;
    o.troops = 60;
    o.hpScale = 1;
    o.spawners = false;
    Skirmish s(o);
    auto* player = s.Engine().find("TheCommander")->get_component<TheCommanderCtrl>();
    EXPECT_TRUE(player->mIsActiveForm);
    const long before = Sum(Hps(s));
    s.Run(static_cast<int>(o.formUpSeconds * 60.f) + 2);
    EXPECT_FALSE(player->mIsActiveForm) << "the attack order follows the form-up";
    s.Run(60 * 20);
    EXPECT_LT(Sum(Hps(s)), before);
    EXPECT_LT(s.AliveTotal(), 60) << "twenty seconds of melee with the campaign's hit points kill someone";
    // Some combo skill charged from landed hits.
    bool charged = false;
    for (const char* tag : {CELL_TAG, VIRUS_TAG})
        s.Engine().for_each_with_tag(tag, [&](engine::Entity* e) {
            if (auto* k = e->get_component<CharSkillCtrl>(); k && k->mHitCounter > 0) charged = true;
        });
    EXPECT_TRUE(charged);
}

TEST_F(SkirmishTest, SpawnersRefillAShortSide) {
    SkirmishOptions o;
    o.troops = 40;
    o.hpScale = 1;
    Skirmish s(o);
    // Knock out a quarter of the player's troops at once.
    int killed = 0;
    s.Engine().for_each_with_tag(CELL_TAG, [&](engine::Entity* e) {
        if (auto* c = e->get_component<CharacterBehavior>(); c && killed < 5) {
            c->OnTakeDamage(c->mHP + c->mDef + 1, glm::vec3(0.f), false, 0);
            ++killed;
        }
    });
    ASSERT_EQ(s.Alive(true), 15);
    s.Run(60 * 4);
    EXPECT_GE(s.Alive(true), 19) << "three spawners at two troops a second refill five in four seconds";
    EXPECT_LE(s.Alive(true), 20 + 3) << "and stop once the side is whole again (a spawn may be under way)";
}

TEST_F(SkirmishTest, BruteForceSearchFightsTheSameBattle) {
    SkirmishOptions o;
    o.troops = 48;
    o.seed = 7;
    std::vector<int> hp[2];
    for (int b = 0; b < 2; ++b) {
        o.bruteForce = b == 1;
        Skirmish s(o);
        EXPECT_EQ(TargetSearch::Of(s.Engine()).IsBruteForce(), o.bruteForce);
        EXPECT_EQ(s.Run(60 * 8).ToJson()["target_search"], b == 1 ? "brute_force" : "grid");
        hp[b] = Hps(s);
    }
    EXPECT_EQ(hp[0], hp[1]);
    EXPECT_NE(Sum(hp[0]), 0);
}

TEST_F(SkirmishTest, KeepsItsSavesOutOfThePlayersFolder) {
    const std::filesystem::path before = engine::storage().root();
    std::filesystem::path inside;
    {
        SkirmishOptions o;
        o.troops = 10;
        Skirmish s(o);
        inside = engine::storage().root();
        EXPECT_NE(inside, before);
        s.Run(5);
    }
    EXPECT_EQ(engine::storage().root(), before);
    EXPECT_FALSE(std::filesystem::exists(inside));
}

// Built into an engine something else steps (the window's scene), the skirmish forms up and fights
// through Drive() once a frame, and its saves still stay out of the player's folder.
TEST_F(SkirmishTest, InAHostEngineItFightsAndKeepsItsSavesOut) {
    const std::filesystem::path before = engine::storage().root();
    {
        engine::Engine host;
        SkirmishOptions o;
        o.troops = 40;
        o.hpScale = 1;
        auto s = std::make_unique<Skirmish>(o, host);
        EXPECT_NE(engine::storage().root(), before);
        EXPECT_EQ(s->AliveTotal(), 40);
        auto* player = host.find("TheCommander")->get_component<TheCommanderCtrl>();
        const long full = Sum(Hps(*s));
        for (int f = 0; f < 60 * 12; ++f) {
            s->Drive();
            host.step();
        }
        EXPECT_FALSE(player->mIsActiveForm) << "the attack order came after the form-up";
        EXPECT_LT(Sum(Hps(*s)), full);
        s.reset();
        EXPECT_EQ(engine::storage().root(), before);
    }
}

TEST_F(SkirmishTest, RefusesAnEmptySide) {
    SkirmishOptions o;
    o.troops = 1;
    EXPECT_THROW(Skirmish{o}, std::invalid_argument);
}

}  // namespace
