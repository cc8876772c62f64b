#pragma once
// The seeded random source of the process. Same seed, same battle: the generator is our own
// (PCG32), not the standard library's distributions, whose output differs between library versions.
#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(std::uint64_t s);
    static std::uint64_t current_seed();

    // Integer draw a <= r < b; range(a, a) is a (and b < a draws from [b, a) the same way).
    static int range(int a, int b);
    // Fractional draw, both ends included.
    static float range(float a, float b);
    // Uniform in [0, 1], both ends included.
    static float value();
    static std::uint32_t next_u32();

    // Save and restore the whole state (replays, tests).
    struct State {
        std::uint64_t state;
        std::uint64_t inc;
        std::uint64_t seed;
    };
    static State state();
    static void set_state(const State& s);
};

}  // namespace engine
