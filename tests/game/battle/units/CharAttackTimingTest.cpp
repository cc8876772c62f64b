#include "CharFixture.h"

#include <vector>

namespace {

class CharAttackTiming : public CharFixture {
protected:
    // An attacker of troop type `id` facing a punching bag one unit away that never strikes back.
    void Pair(int id, float atkSpd, float countdown, float hitDelay) {
        bag = Troop(0, Stats(1000000, 0, 0, 1.f, 1.5f), CELL, {0, 0, 1.f});
        bag->mHumanCountDiscardAnim = -1;
        atk = scene->PlaceTroopWithStats(id, Stats(1000, 10, 0, atkSpd, 1.5f), VIRUS, {0, 0, 0}, false);
        atk->ATK_COUNTDOWN = countdown;
        atk->mDelayMakeDamage = hitDelay;
        atk->mIsDiscardAtk = false;
    }
    // Runs `seconds` and returns the start times of attacks and the times of hits on the bag.
    void Run(float seconds) {
        int hp = bag->mHP;
        bool pending = false;
        const int frames = static_cast<int>(seconds * 60.f);
        for (int i = 0; i < frames; ++i) {
            scene->Step(1);
            const double t = eng->clock().time();
            if (atk->mIsCanMakeDamage && !pending) starts.push_back(t);
            pending = atk->mIsCanMakeDamage;
            if (bag->mHP != hp) hits.push_back(t);
            hp = bag->mHP;
        }
    }
    CharacterBehavior* bag = nullptr;
    CharacterBehavior* atk = nullptr;
    std::vector<double> starts, hits;
};

constexpr double kFrame = 1.0 / 60.0;

TEST_F(CharAttackTiming, IntervalModeAttacksEveryCountdownAndHitsAfterDelayOverSpeed) {
    Pair(102, 2.f, 2.f, 0.4f);
    EXPECT_FLOAT_EQ(atk->HitDelay(), 0.2f);
    Run(9.f);
    ASSERT_GE(starts.size(), 3u);
    ASSERT_GE(hits.size(), 3u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 2.0 - 1e-6);
        EXPECT_LE(starts[i] - starts[i - 1], 2.0 + 2 * kFrame);
    }
    for (std::size_t i = 0; i < hits.size() && i < starts.size(); ++i) EXPECT_NEAR(hits[i] - starts[i], 0.2, kFrame + 1e-6);
}

TEST_F(CharAttackTiming, AnimationModeHitComesAfterHalfTheDelayAtSpeedOneAndAHalf) {
    Pair(100, 1.5f, -1.f, 0.4f);
    EXPECT_FLOAT_EQ(atk->HitDelay(), 0.2f);
    Run(4.f);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_NEAR(hits[0] - starts[0], 0.2, kFrame + 1e-6);
    // Paced by the animation: the next swing follows the end of the attack clip, not a countdown.
    EXPECT_LT(starts[1] - starts[0], 1.0);
}

TEST_F(CharAttackTiming, TargetThatSteppedUpToHalfAUnitBeyondRangeIsStillHit) {
    struct Case {
        float beyond;
        bool hit;
    } cases[] = {{0.4f, true}, {0.6f, false}};
    for (const Case& k : cases) {
        Pair(100, 1.f, -1.f, 0.5f);
        scene->Step(1);  // the attack starts
        ASSERT_TRUE(atk->mIsCanMakeDamage);
        const int hp = bag->mHP;
        bag->SetAutoAtk(false);
        bag->mNavAgent->warp({0.f, 0.f, 1.5f + k.beyond});
        scene->StepSeconds(0.55f);
        EXPECT_EQ(bag->mHP < hp, k.hit) << k.beyond;
        bag->entity().destroy();
        atk->entity().destroy();
        scene->Step(1);
    }
}

}  // namespace
