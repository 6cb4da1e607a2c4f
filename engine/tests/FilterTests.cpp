/*
 * Pins engine::Filter down in three ways. Exact outputs are checked for a step and for a varied
 * input, and the first step outputs are also checked loosely to six decimals. The gain is measured
 * at three frequencies at 30 samples per second, and reset() must restore a fresh state. Each test
 * starts a new filter, because every output depends on all the inputs before it.
 */
#include "Filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// Outputs to the last bit: the order of the additions is part of the filter's behaviour.
TEST(Filter, StepResponseIsExact) {
    // Hexadecimal float literals state each expected double bit for bit, so no decimal rounding
    // enters the comparison.
    const double expected[] = {0x1.b06d1f9bbfe8ep-5,  0x1.c72666bf1d47cp-3,  0x1.156b0429e483dp-2,
                               -0x1.b3d620d9cd980p-4, -0x1.0534c5e0deae0p-1, -0x1.9bf5f210402a0p-2,
                               -0x1.e1a29502342c0p-4, -0x1.db7804ae26590p-5, 0x1.ac7ab3e35de50p-7,
                               0x1.7d8c3e830fc8fp-3,  0x1.eac18e18baf28p-3,  0x1.a2ecd07d9c3f8p-3};
    engine::Filter filter;
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(filter.processValue(1.0), expected[k]) << "step " << k;
    }
}

// Checks the same first outputs as readable decimals, within 5e-7.
TEST(Filter, StepResponseStartsNearItsRoundedValues) {
    engine::Filter filter;
    for (const double expected : {0.052786, 0.222241, 0.270916, -0.106405}) {
        EXPECT_NEAR(filter.processValue(1.0), expected, 5e-7);
    }
}

TEST(Filter, VaryingInputIsExact) {
    const std::pair<double, double> steps[] = {
        {0.5, 0x1.b06d1f9bbfe8ep-6},    {-0.25, 0x1.24fd7ae4b5506p-4}, {1.0, 0x1.1cc143ecea1acp-5},
        {0.75, 0x1.0d31fffde6f10p-7},   {-1.0, 0x1.f98f374bfbdd8p-7},  {0.0, -0x1.6bed71791d12dp-2},
        {0.125, -0x1.3a146491fc41ep-1}, {2.0, 0x1.12229c5f47c94p-2},   {-0.5, 0x1.1bd09321e5343p+0},
        {0.25, 0x1.b3a14a5106b90p-3},   {1.5, -0x1.c97810b67c04ap-1},  {-0.75, -0x1.f094a21896e70p-3},
        {0.3, 0x1.c4df4f282a81cp-2},    {0.9, -0x1.0eb2e7d019004p-2}};
    engine::Filter filter;
    for (const auto& [input, output] : steps) {
        EXPECT_EQ(filter.processValue(input), output) << "input " << input;
    }
}

// The peak output amplitude of a unit sine after the filter has settled.
double settledAmplitude(double frequency) {
    // 900 samples at 30 per second last 30 seconds; only the last 300 (k ≥ 600) are measured,
    // after the start-up transient has died away.
    constexpr double sampleRate = 30.0;
    engine::Filter filter;
    double peak = 0.0;
    for (int k = 0; k < 900; ++k) {
        const double output =
            filter.processValue(std::sin(2 * std::numbers::pi * frequency * k / sampleRate));
        if (k >= 600) {
            peak = std::max(peak, std::abs(output));
        }
    }
    return peak;
}

TEST(Filter, PassesTheHeartBandAndDampsTheRest) {
    // At 4 Hz the gain must be within 5 % of one.
    EXPECT_NEAR(settledAmplitude(4.0), 1.0, 0.05);
    // About 1 % at both sides.
    EXPECT_LT(settledAmplitude(0.5), 0.011);
    EXPECT_LT(settledAmplitude(12.0), 0.011);
}

// Seven nonzero inputs leave state behind; after reset() the next three outputs must equal those
// of a new filter exactly.
TEST(Filter, ResetGivesBackAFreshFilter) {
    engine::Filter used;
    for (int k = 0; k < 7; ++k) {
        used.processValue(0.1 * k);
    }
    used.reset();
    engine::Filter fresh;
    for (const double input : {0.4, 0.7, -0.2}) {
        EXPECT_EQ(used.processValue(input), fresh.processValue(input));
    }
}

} // namespace
