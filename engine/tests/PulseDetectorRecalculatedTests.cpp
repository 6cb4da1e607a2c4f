/*
 * Tests PulseDetectorRecalculated with the facade's configuration. It looks for a valley in a
 * window of the last 15 samples, records each valley's time once in single precision, and keeps
 * the latest twenty. It answers the median of the intervals between successive valleys that lie
 * strictly between 0.4 and 1.2 s, or -1 when none do. The fixture feeds samples either at 0.1 s
 * steps or as one block per valley. The tests probe window edges, ties, samples and times that are
 * not numbers, the capacity, reset and the width of float times.
 */
#include "PulseDetectorRecalculated.h"
#include "ServiceFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <vector>

namespace {

class PulseDetectorRecalculatedTest : public testing::Test {
protected:
    // Samples at 0.0, 0.1, 0.2, ... from `firstTime` on.
    void feed(const std::vector<double>& samples, double firstTime = 0.0) {
        for (std::size_t k = 0; k < samples.size(); ++k) {
            detector.analyzeHeartRatesValue(samples[k], firstTime + static_cast<double>(k) / 10.0);
        }
    }

    // A flat start, then one sharp valley at each of the given times (every sample of a valley's
    // block carries its time).
    void feedValleysAt(const std::vector<double>& times) {
        // Fifteen flat samples fill the window before any block, and every sample of a block
        // carries the valley's time, so the recorded time is exactly the one given, whichever
        // sample the detector stamps it with.
        for (int k = 0; k < 15; ++k) {
            detector.analyzeHeartRatesValue(1.0, 0.0);
        }
        for (const double time : times) {
            for (const double value : {1.0, 1.0, -2.0, 1.0, 1.0, 1.0}) {
                detector.analyzeHeartRatesValue(value, time);
            }
        }
    }

    engine::PulseDetectorRecalculated detector{engine::ServiceFactory::makePulseDetectorConfig()};
};

TEST_F(PulseDetectorRecalculatedTest, FindsEachValleyOnceAsTheWindowSlides) {
    feed({0, 1, 0, -1, -2, -1, 0, 1, 0, -1, -2, -1, 0, 1});
    EXPECT_TRUE(detector.periodTimes().empty()) << "fourteen samples do not fill the window";
    // The fifteenth sample fills the window and the valley at 0.4 is recorded; one more slide
    // brings the one at 1.0, and the 0.6 s between them is the only interval.
    detector.analyzeHeartRatesValue(0, 1.4);
    EXPECT_EQ(detector.periodTimes(), std::vector<float>{0.4f});
    detector.analyzeHeartRatesValue(-1, 1.5);
    EXPECT_EQ(detector.periodTimes(), (std::vector<float>{0.4f, 1.0f}));
    EXPECT_FLOAT_EQ(detector.getAveragePulseInterval(), 0.6f);
}

TEST_F(PulseDetectorRecalculatedTest, ARunThatReachesTheWindowsEndIsNoValley) {
    // The run of -2 touches the window's last sample, so nothing rises after it.
    feed({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -2, -2});
    EXPECT_TRUE(detector.periodTimes().empty());
}

TEST_F(PulseDetectorRecalculatedTest, OnATieTheEarlierSampleIsTheValley) {
    // The two -2 samples at 0.3 and 0.4 form one valley, stamped with the first.
    feed({0, 1, 0, -2, -2, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(detector.periodTimes(), std::vector<float>{0.3f});
}

TEST_F(PulseDetectorRecalculatedTest, AValleyCutOffByTheWindowsStartIsPassedOver) {
    // The -2 at 0.0 has no fall before it inside the window, so only the one at 0.6 counts.
    feed({-2, -1, 0, 1, 0, -1, -2, -1, 0, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(detector.periodTimes(), std::vector<float>{0.6f});
}

TEST_F(PulseDetectorRecalculatedTest, AFlatWindowHasNoValley) {
    feed(std::vector<double>(15, 7.0));
    EXPECT_TRUE(detector.periodTimes().empty());
    EXPECT_EQ(detector.getAveragePulseInterval(), -1.0f);
}

TEST_F(PulseDetectorRecalculatedTest, SamplesThatAreNotNumbersEndRunsOrBlankTheWindow) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only 0.3 is recorded: the -2 after the gap, at 0.5, is not taken as a valley of its own.
    feed({0, 1, 0, -2, nan, -2, -1, 0, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(detector.periodTimes(), std::vector<float>{0.3f}) << "the run ends at the gap";

    engine::PulseDetectorRecalculated blank(engine::ServiceFactory::makePulseDetectorConfig());
    for (const double value : {nan, 0.0, 1.0, 0.0, -2.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}) {
        blank.analyzeHeartRatesValue(value, 0.0);
    }
    EXPECT_TRUE(blank.periodTimes().empty()) << "a first sample that is not a number spoils the scale";
}

TEST_F(PulseDetectorRecalculatedTest, AValleyAtATimeThatIsNotANumberIsNotStored) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double samples[] = {0, 1, 0, -2, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (std::size_t k = 0; k < std::size(samples); ++k) {
        // Only the valley sample gets a not-a-number time, so the valley is found but its time is
        // not kept.
        detector.analyzeHeartRatesValue(samples[k], k == 3 ? nan : static_cast<double>(k) / 10.0);
    }
    EXPECT_TRUE(detector.periodTimes().empty());
    for (const double time : {2.0, 2.8, 3.6}) {
        for (const double value : {1.0, 1.0, -2.0, 1.0, 1.0, 1.0}) {
            detector.analyzeHeartRatesValue(value, time);
        }
    }
    EXPECT_EQ(detector.periodTimes(), (std::vector<float>{2.0f, 2.8f, 3.6f}))
        << "later valleys are still found";
    // Intervals of 0.8 s lie inside the bounds, so their median is 0.8.
    EXPECT_FLOAT_EQ(detector.getAveragePulseInterval(), 0.8f);
}

struct MedianCase {
    std::vector<double> valleyTimes;
    float expected;

    friend void PrintTo(const MedianCase& c, std::ostream* out) {
        *out << "valleys at";
        for (const double time : c.valleyTimes) {
            *out << " " << time;
        }
    }
};

class PulseIntervalMedian : public PulseDetectorRecalculatedTest,
                            public testing::WithParamInterface<MedianCase> {};

TEST_P(PulseIntervalMedian, TakesTheMedianOfTheIntervalsInsideTheBounds) {
    feedValleysAt(GetParam().valleyTimes);
    ASSERT_EQ(detector.periodTimes().size(), GetParam().valleyTimes.size());
    EXPECT_FLOAT_EQ(detector.getAveragePulseInterval(), GetParam().expected);
}

// One valley gives no interval, and 0.4 and 1.2 sit on the excluded bounds, hence -1. With 0.5 and
// 0.7 the median of an even count is their mean, 0.6. With 0.5, 0.9 and 0.7 it is 0.7. The 1.5 s
// interval in the last row is dropped before the median is taken.
INSTANTIATE_TEST_SUITE_P(Intervals, PulseIntervalMedian,
                         testing::Values(MedianCase{{0.0}, -1.0f}, MedianCase{{0.0, 0.4}, -1.0f},
                                         MedianCase{{0.0, 1.2}, -1.0f}, MedianCase{{0.0, 0.8}, 0.8f},
                                         MedianCase{{0.0, 0.5, 1.2}, 0.6f},
                                         MedianCase{{0.0, 0.5, 1.4, 2.1}, 0.7f},
                                         MedianCase{{0.0, 0.5, 2.0, 2.7}, 0.6f}));

TEST_F(PulseDetectorRecalculatedTest, KeepsTheLatestTwentyValleys) {
    std::vector<double> times;
    // Twenty-one valleys 0.75 s apart, from 1.0 to 16.0; the capacity of twenty drops the first,
    // so 1.75 leads. Multiples of 0.25 stay exact in float.
    for (int k = 0; k < 21; ++k) {
        times.push_back(1.0 + 0.75 * k);
    }
    feedValleysAt(times);
    ASSERT_EQ(detector.periodTimes().size(), 20u);
    EXPECT_EQ(detector.periodTimes().front(), 1.75f);
    EXPECT_EQ(detector.periodTimes().back(), 16.0f);
}

TEST_F(PulseDetectorRecalculatedTest, ResetEmptiesTheWindowsAndTheValleys) {
    feedValleysAt({0.0, 0.8, 1.6});
    detector.reset();
    EXPECT_TRUE(detector.periodTimes().empty());
    EXPECT_EQ(detector.getAveragePulseInterval(), -1.0f);
    feed({0, 1, 0, -2, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_TRUE(detector.periodTimes().empty()) << "the window fills again from empty";
    // The configuration survives the reset.
    EXPECT_EQ(detector.config().averageSize, 15);
}

// Times are kept in single precision: far from zero they step by 1/32 s.
TEST_F(PulseDetectorRecalculatedTest, ASineGivesItsPeriodAtTheWidthOfItsTimes) {
    struct Case {
        double start;
        float expected;
        float tolerance; // the spacing of 32-bit times near the start
    };
    // Near 500000 s consecutive floats lie 1/32 s apart, so valley times round to that grid,
    // intervals become multiples of 1/32, and the median lands exactly on 26/32 = 0.8125. Near 100
    // s the spacing is below 1e-5.
    for (const Case& c : {Case{100.0, 0.8f, 1e-5f}, Case{500000.0, 0.8125f, 0.0f}}) {
        const double start = c.start;
        detector.reset();
        for (int k = 0; k < 300; ++k) {
            detector.analyzeHeartRatesValue(std::sin(2 * std::numbers::pi * 1.25 * k / 30.0),
                                            start + k / 30.0);
        }
        EXPECT_GE(detector.periodTimes().size(), 8u);
        EXPECT_NEAR(detector.getAveragePulseInterval(), c.expected, c.tolerance) << "from " << start << " s";
    }
}

} // namespace

// The facade's settings, and interval bounds that stay fixed whatever periods a configuration
// names: only the capacity, the window and the invalid answer are read from it.
TEST_F(PulseDetectorRecalculatedTest, TheFacadesSettingsAndBoundsThatNoConfigurationMoves) {
    const engine::PulseDetectorConfig facade = engine::ServiceFactory::makePulseDetectorConfig();
    EXPECT_EQ(facade.maxPeriod, 1.2);
    EXPECT_EQ(facade.minPeriod, 0.4);
    EXPECT_EQ(facade.maxPeriodsToStore, 20);
    EXPECT_EQ(facade.averageSize, 15);
    EXPECT_EQ(facade.invalidPulsePeriod, -1.0);
    EXPECT_EQ(facade.invalidEntry, -100.0);
    EXPECT_EQ(facade.periodForAveragePulse, 10);

    engine::PulseDetectorConfig wide = facade;
    wide.maxPeriod = 5.0;
    wide.minPeriod = 0.0;
    wide.invalidPulsePeriod = -7.0;
    // Periods of 0 to 5 s and an invalid answer of -7 are set; only the invalid answer changes the
    // result.
    detector = engine::PulseDetectorRecalculated(wide);
    feedValleysAt({10.0, 12.0, 12.3});
    ASSERT_EQ(detector.periodTimes().size(), 3u);
    EXPECT_EQ(detector.getAveragePulseInterval(), -7.0f) << "2 s and 0.3 s stay outside 0.4 to 1.2 s";
}
