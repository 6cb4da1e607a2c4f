#include "MeasurementRun.h"
#include "SyntheticClip.h"

#include "media/HostClock.h"

#include <gtest/gtest.h>

namespace {

// Long enough for the 10-second window of the pulse detector to hold only periods of the settled
// filter.
constexpr std::size_t clipFrames = 12 * 30;

// The clip plays on a pinned host clock that moves one frame at a time, so that the run is in
// real time however slowly the frames are made and processed (sanitizer builds are slower than
// the camera).
class SyntheticClipRates : public testing::TestWithParam<double> {
protected:
    void TearDown() override { media::setHostTimeOverride(std::nullopt); }
};

// The whole road a caller takes: frames through the shared framework, both detectors, rates.
TEST_P(SyntheticClipRates, BothDetectorsFindThePulseRate) {
    const double rate = GetParam();
    const engine_demo::SyntheticClip clip(rate);
    constexpr double start = 5000.0;
    media::setHostTimeOverride(start);
    engine_demo::MeasurementRun run(engine_demo::SyntheticClip::framesPerSecond);
    engine_demo::Reading reading;
    for (std::size_t k = 0; k < clipFrames; ++k) {
        media::setHostTimeOverride(start +
                                   static_cast<double>(k) / engine_demo::SyntheticClip::framesPerSecond);
        reading = run.addFrame(clip.frame(k));
        ASSERT_EQ(reading.hueValid, true) << "frame " << k;
        ASSERT_EQ(reading.redValid, true) << "frame " << k;
    }
    EXPECT_NEAR(engine_demo::beatsPerMinute(reading.period), rate, 2.0);
    EXPECT_NEAR(engine_demo::beatsPerMinute(reading.recalculatedPeriod), rate, 2.0);
}

INSTANTIATE_TEST_SUITE_P(BeatsPerMinute, SyntheticClipRates, testing::Values(60.0, 72.0, 100.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return std::to_string(static_cast<int>(info.param)) + "bpm";
                         });

TEST(SyntheticClip, IsRedDominatedAndVariesWithThePulse) {
    const engine_demo::SyntheticClip clip(60.0);
    const auto still = clip.frame(0); // pulse at zero
    const auto peak = clip.frame(7);  // a quarter of a beat later, near the peak
    media::PixelBufferLock stillLock(*still);
    media::PixelBufferLock peakLock(*peak);
    long redDifference = 0;
    for (std::size_t k = 0; k < still->dataSize(); k += 4) {
        ASSERT_GT(still->baseAddress()[k + 2], still->baseAddress()[k + 1]);
        ASSERT_GT(still->baseAddress()[k + 1], 0);
        redDifference += peak->baseAddress()[k + 2] - still->baseAddress()[k + 2];
    }
    EXPECT_GT(redDifference / static_cast<long>(still->dataSize() / 4), 8);
}

TEST(BeatsPerMinute, IsZeroForAnUnknownPeriod) {
    EXPECT_EQ(engine_demo::beatsPerMinute(-1.0f), 0.0);
    EXPECT_DOUBLE_EQ(engine_demo::beatsPerMinute(0.8f), 60.0 / static_cast<double>(0.8f));
}

} // namespace
