/*
 * Tests the zero-crossing PulseDetector. A dip arms it, and a later rise to half the mean of the
 * counted peaks closes a crossing. The time since the previous crossing is stored as a period when
 * it lies inside the bounds, while the start moves on every crossing. getAverage averages the
 * periods closed less than ten seconds before the host clock and needs more than two of them.
 * Tests that pin the clock through the override clear it in TearDown, so later tests see the real
 * clock again.
 */
#include "PulseDetector.h"

#include "media/HostClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

class PulseDetectorTest : public testing::Test {
protected:
    void TearDown() override { media::setHostTimeOverride(std::nullopt); }

    // One dip and one rise: arms, then closes a crossing at `closeAt`.
    void beat(double closeAt) {
        detector.addNewValue(-1.0, closeAt - 0.05);
        detector.addNewValue(1.0, closeAt);
    }

    engine::PulseDetector detector;
};

TEST_F(PulseDetectorTest, MeasuresTheMeanPeriodOfASine) {
    detector.reset();
    const double start = 1000.0;
    double t = start;
    // A 1.25 Hz sine at 30 samples a second, 200 samples long; starting at 1000 s makes the first
    // crossing's period, measured from 0, far too long to store.
    for (int k = 0; k < 200; ++k) {
        t = start + k / 30.0;
        detector.addNewValue(std::sin(2 * std::numbers::pi * 1.25 * k / 30.0), t);
    }
    int stored = 0;
    for (const double period : detector.periods()) {
        if (period != engine::PulseDetector::emptySlot) {
            EXPECT_NEAR(period, 0.8, 1e-9);
            ++stored;
        }
    }
    EXPECT_EQ(stored, 7) << "eight crossings; the first measures from 0 and is not stored";
    // Pinning the clock at the last sample keeps every period within the ten seconds.
    media::setHostTimeOverride(t);
    EXPECT_FLOAT_EQ(detector.getAverage(), 0.8f);
}

TEST_F(PulseDetectorTest, PeriodBoundsAreStrictButTheStartAlwaysMoves) {
    detector.reset();
    beat(0.1); // exactly 0.1 after the start at 0
    EXPECT_EQ(detector.periods()[0], engine::PulseDetector::emptySlot);
    EXPECT_EQ(detector.periodStart(), 0.1);
    // 0.5 stores 0.4 in slot 0; 1.5 to 2.0 is not stored, yet the start moves to 2.0, so 2.5
    // stores 0.5 in slot 1.
    beat(0.5);
    beat(2.0); // exactly 1.5
    EXPECT_EQ(detector.periodStart(), 2.0);
    beat(2.5);
    EXPECT_EQ(detector.periods()[0], 0.4);
    EXPECT_EQ(detector.periods()[1], 0.5);
    EXPECT_EQ(detector.periods()[2], engine::PulseDetector::emptySlot);
}

TEST_F(PulseDetectorTest, AveragesOnlyMoreThanTwoPeriodsOfTheLastTenSeconds) {
    detector.reset();
    beat(0.1);
    beat(0.5);
    beat(1.0);
    media::setHostTimeOverride(7.0);
    EXPECT_EQ(detector.getAverage(), -1.0f) << "two periods";
    beat(1.75);
    // Periods 0.4, 0.5 and 0.75 closed at 0.5, 1.0 and 1.75; the third makes more than two.
    EXPECT_EQ(detector.getAverage(), static_cast<float>((0.4 + 0.5 + 0.75) / 3));
    media::setHostTimeOverride(10.5);
    EXPECT_EQ(detector.getAverage(), -1.0f) << "the period that closed at 0.5 is exactly 10 s old";
}

TEST_F(PulseDetectorTest, ANewDetectorCountsItsZeroPeriodsWhileTheClockIsBelowTenSeconds) {
    // Without a reset, the detector's zero periods count as recent while the clock is under ten
    // seconds, so they average to 0.
    media::setHostTimeOverride(5.0);
    EXPECT_EQ(detector.getAverage(), 0.0f);
    media::setHostTimeOverride(10.0);
    EXPECT_EQ(detector.getAverage(), -1.0f);
}

TEST_F(PulseDetectorTest, AfterResetNothingArmsUntilANegativeSample) {
    detector.reset();
    for (const double value : {1.0, 0.5, 0.0, 2.0, 0.25}) {
        detector.addNewValue(value, 1.0);
    }
    EXPECT_FALSE(detector.wasDown());
    detector.addNewValue(-0.5, 1.1);
    EXPECT_TRUE(detector.wasDown());
}

TEST_F(PulseDetectorTest, ACrossingArmedBeforeAResetClosesAfterIt) {
    detector.addNewValue(-1.0, 0.05); // zeros in the rings: the mean dip is 0.05
    ASSERT_TRUE(detector.wasDown());
    detector.reset();
    EXPECT_EQ(detector.freq(), 0.5f);
    // The arm from before the reset survives it, and the period runs from the start of 0 that the
    // reset left.
    detector.addNewValue(1.0, 0.6);
    EXPECT_FALSE(detector.wasDown());
    EXPECT_EQ(detector.periods()[0], 0.6);
}

TEST_F(PulseDetectorTest, TheTwentyFirstPositiveSampleTakesSlotZero) {
    detector.reset();
    for (int k = 0; k < 20; ++k) {
        detector.addNewValue(1.0, 0.0);
    }
    // Twenty samples fill slots 0 to 19 of the peak ring, so the next one wraps to slot 0.
    detector.addNewValue(5.0, 0.0);
    EXPECT_EQ(detector.upVals()[0], 5.0);
    EXPECT_EQ(detector.upVals()[1], 1.0);
}

TEST_F(PulseDetectorTest, AZeroSampleClosesOnlyWhenEveryCountedPeakIsZero) {
    // A new detector's peaks are all 0, so 0 reaches half their mean.
    detector.addNewValue(-1.0, 0.2);
    detector.addNewValue(0.0, 0.5);
    EXPECT_FALSE(detector.wasDown());
    EXPECT_EQ(detector.periods()[0], 0.5);

    engine::PulseDetector afterReset;
    afterReset.reset();
    // After a reset only the peak of 1 is counted, half its mean is 0.5, and 0 no longer closes.
    afterReset.addNewValue(1.0, 0.1);
    afterReset.addNewValue(-1.0, 0.2);
    afterReset.addNewValue(0.0, 0.5);
    EXPECT_TRUE(afterReset.wasDown());
}

TEST_F(PulseDetectorTest, SamplesThatAreNotNumbersChangeNothing) {
    detector.reset();
    detector.addNewValue(std::numeric_limits<double>::quiet_NaN(), 1.0);
    EXPECT_EQ(detector.upVals()[0], engine::PulseDetector::emptySlot);
    EXPECT_FALSE(detector.wasDown());
    detector.addNewValue(-1.0, 1.1);
    detector.addNewValue(std::numeric_limits<double>::quiet_NaN(), 1.5);
    // The not-a-number at 1.5 neither closes nor clears the arm set at 1.1.
    EXPECT_TRUE(detector.wasDown());
}

// A crossing at a time that is not a number measures nothing, nor does the next one; the one
// after that measures again. Keeping the last finite start instead would store a false period
// from 5.8 to 6.6 that spans the beat at the lost time.
TEST_F(PulseDetectorTest, ACrossingAtATimeThatIsNotANumberLosesOnlyTheNextPeriod) {
    detector.reset();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Periods of 0.4 close at 5.4 and 5.8; the crossing at not-a-number and the one at 6.6 store
    // nothing, and 6.6 becomes the start.
    for (const double closeAt : {5.0, 5.4, 5.8, nan, 6.6}) {
        beat(closeAt);
    }
    EXPECT_EQ(detector.periodStart(), 6.6);
    media::setHostTimeOverride(7.0);
    EXPECT_FLOAT_EQ(detector.getAverage(), -1.0f) << "two periods only: 0.4 and 0.4";
    for (const double closeAt : {7.0, 7.4}) {
        beat(closeAt);
    }
    media::setHostTimeOverride(8.0);
    EXPECT_FLOAT_EQ(detector.getAverage(), 0.4f);
    int stored = 0;
    for (const double period : detector.periods()) {
        stored += period != engine::PulseDetector::emptySlot;
    }
    EXPECT_EQ(stored, 4);
}

} // namespace
