/*
 * All draws step the single state g through pcg32, so results depend on the order of calls as well
 * as the seed.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
Random::State g{0x853c49e6748fea9bULL, 0xda3e39cb94b95bdbULL, 0};

std::uint32_t pcg32() {
    std::uint64_t old = g.state;
    g.state = old * 6364136223846793005ULL + (g.inc | 1);
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined for this type, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}
}  // namespace

void Random::seed(std::uint64_t s) {
    g.seed = s;
    g.state = 0;
    // The increment must be odd for the generator to reach its full period.
    g.inc = (s << 1u) | 1u;
    pcg32();
    g.state += 0x853c49e6748fea9bULL ^ s;
    pcg32();
}

std::uint64_t Random::current_seed() { return g.seed; }

std::uint32_t Random::next_u32() { return pcg32(); }

int Random::range(int a, int b) {
    // Returns without drawing, so the sequence does not advance.
    if (a == b) return a;
    if (b < a) {
        int t = a;
        a = b;
        b = t;
    }
    // Widened before subtracting, since b - a can overflow an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Lemire's multiply-and-reject keeps every value equally likely.
    std::uint64_t m = static_cast<std::uint64_t>(pcg32()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span: for span 6 it is 4, so low halves 0 to 3 are redrawn.
        auto threshold = static_cast<std::uint32_t>((0x100000000ULL - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(pcg32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(a + static_cast<std::int64_t>(m >> 32u));
}

float Random::value() { return static_cast<float>(static_cast<double>(pcg32()) / 4294967295.0); }

float Random::range(float a, float b) { return a + (b - a) * value(); }

Random::State Random::state() { return g; }
void Random::set_state(const State& s) { g = s; }

}  // namespace engine
