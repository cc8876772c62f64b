// The per-type answers behind component lookups: more types than the fast table has slots must
// each keep their own answer, computed once.
#include "engine/core/TypeMemo.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

template <int N>
struct Kind {};

template <int... N>
void ask_all(engine::detail::TypeMemo<int>& memo, std::map<int, int>& computed, std::integer_sequence<int, N...>) {
    auto ask = [&](const std::type_info* t, int n) {
        const int v = memo.get(t, [&] {
            ++computed[n];
            return n * 7 + 1;
        });
        EXPECT_EQ(v, n * 7 + 1) << "type " << n;
    };
    (ask(&typeid(Kind<N>), N), ...);
}

}  // namespace

TEST(TypeMemo, ManyTypesKeepTheirOwnAnswerComputedOnce) {
    engine::detail::TypeMemo<int> memo;
    std::map<int, int> computed;
    // 200 types over 64 slots: collisions are certain, and asking twice in a row, then again after
    // the others took the slots, must give each type its own answer.
    for (int round = 0; round < 3; ++round) ask_all(memo, computed, std::make_integer_sequence<int, 200>{});
    EXPECT_EQ(computed.size(), 200u);
    for (const auto& [n, times] : computed) EXPECT_EQ(times, 1) << "type " << n;
}
