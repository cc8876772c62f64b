#pragma once
// The wheel's fixed rules, apart from its menu so the draw, the amounts and the spin's motion can
// be checked without a scene: eight sectors, each with a stop angle, a reward and a weight.
#include <array>

#include "game/features/RouletteConfig.h"

namespace GameFeatures {

struct RouletteSector {
    float mStopAngle;  // degrees; the wheel rests here when this sector wins
    int mRewardItem;   // eITEM_ID: 0 coins, 1 cash
    int mWeight;
};

class RouletteWheel {
public:
    static constexpr int SECTOR_COUNT = 8;
    static constexpr float SPIN_SECONDS = 4.0f;
    static constexpr int MIN_EXTRA_TURNS = 5;
    static constexpr int MAX_EXTRA_TURNS = 7;
    // The tilt the wheel is shown at; only its z angle turns.
    static constexpr float TILT_DEGREES = 40.0f;

    static const std::array<RouletteSector, SECTOR_COUNT>& Sectors();
    static int TotalWeight();

    // The sector a draw in [1, TotalWeight()] lands on: the first whose running weight reaches it.
    // The draw runs over the weights' own sum, so each sector wins exactly its weight's share.
    static int SectorForDraw(int draw);
    // Draws a sector from the process's seeded random source.
    static int DrawSector();
    // A sector's shown amount grows with the player's stars: b + trunc(S / 50 × b).
    static int SectorAmount(int baseAmount, int totalStars);
    // Where a spin to this sector ends: its stop angle plus 5 to 7 whole extra turns.
    static float FinalAngle(int sector, int extraTurns);
    static int DrawExtraTurns();
    // The smooth start and stop of the spin: p³(p(6p − 15) + 10), p clamped to [0, 1].
    static float Ease(float p);
    // The sector whose stop angle equals an angle already reduced to [0, 360); -1 for none.
    static int SectorAtAngle(float angle);

    // The spin button's face for these counters.
    struct Buttons {
        bool mSpinInteractable = false;
        bool mFreeLabel = false;  // "FREE SPIN!" rather than "SPIN!"
        bool mBadgeShown = false;
        int mBadgeCount = 0;
    };
    static Buttons ButtonsFor(const RouletteConfig& config);
    // Uses one spin, a free one first; false (nothing changed) when none is left.
    static bool UseSpin(RouletteConfig& config);
    // A watched video banks one spin while any are left today; false when none are.
    static bool EarnSpin(RouletteConfig& config);
};

}  // namespace GameFeatures

using GameFeatures::RouletteWheel;
