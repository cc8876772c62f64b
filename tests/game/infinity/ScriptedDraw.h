#pragma once
// A random source for the Infinity rules that answers from a script: each draw R(a, b) takes the
// next scripted value (or a, the lowest, once the script runs out), checks that it lies in
// a <= R < b (R(a, a) = a), and records what was asked, so a test can say both what came out and
// which draws the rule made.
#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "game/infinity/InfinityRules.h"

struct ScriptedDraw {
    std::deque<int> values;
    std::vector<std::pair<int, int>> asked;

    InfinityRules::Draw Fn() {
        return [this](int a, int b) {
            asked.emplace_back(a, b);
            int v = a;
            if (!values.empty()) {
                v = values.front();
                values.pop_front();
            }
            if (a == b)
                EXPECT_EQ(v, a) << "R(" << a << ", " << a << ") is " << a;
            else
                EXPECT_TRUE(v >= a && v < b) << v << " is outside R(" << a << ", " << b << ")";
            return v;
        };
    }
};
