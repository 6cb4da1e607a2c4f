/*
 * Feeds sequences of saturation and brightness readings to one RecalculatedSignalValidator and
 * checks two things after every frame: whether validate accepted it, and whether the signal counts
 * as acquired. The cases expect a frame to be accepted before acquisition only when both values
 * are above 0.65. Once the signal is acquired, a brightness of 0.6 passes but 0.55 does not.
 * Acquisition survives four invalid frames in a row and is lost on the fifth. NaN input and reset
 * are checked on their own validators.
 */
#include "RecalculatedSignalValidator.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// One input pair with the answer validate must give for it and the acquisition state expected
// right after it.
struct Frame {
    float saturation;
    float brightness;
    bool valid;
    bool acquiredAfter;
};

// Runs the frames through one validator, checking the answer and the acquisition after each.
void expectSequence(const std::vector<Frame>& frames) {
    engine::RecalculatedSignalValidator validator;
    // The same validator sees every frame, so each expectation depends on the frames before it.
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const Frame& frame = frames[k];
        EXPECT_EQ(validator.validate(frame.saturation, frame.brightness), frame.valid) << "frame " << k;
        EXPECT_EQ(validator.isSignalAcquired(), frame.acquiredAfter) << "frame " << k;
    }
}

// The 0.6 brightness frame is refused while nothing is acquired and accepted once the 0.7 frame
// has acquired the signal.
TEST(RecalculatedSignalValidator, AcquisitionLowersTheBrightnessBound) {
    expectSequence({{0.7f, 0.6f, false, false}, {0.7f, 0.7f, true, true}, {0.7f, 0.6f, true, true}});
}

TEST(RecalculatedSignalValidator, FourInvalidFramesKeepTheAcquisition) {
    expectSequence({{0.7f, 0.7f, true, true},
                    {0.5f, 0.9f, false, true},
                    {0.5f, 0.9f, false, true},
                    {0.5f, 0.9f, false, true},
                    {0.5f, 0.9f, false, true},
                    {0.7f, 0.6f, true, true}});
}

// The 0.7/0.5 frame fails even the lowered brightness bound, so the run of invalid frames goes on.
// The fifth drops acquisition, after which 0.6 brightness is refused again.
TEST(RecalculatedSignalValidator, TheFifthInvalidFrameInARowDropsIt) {
    expectSequence({{0.7f, 0.7f, true, true},
                    {0.5f, 0.9f, false, true},
                    {0.7f, 0.5f, false, true},
                    {0.5f, 0.9f, false, true},
                    {0.5f, 0.9f, false, true},
                    {0.5f, 0.9f, false, false},
                    {0.7f, 0.6f, false, false}});
}

// Values equal to 0.65 are refused on either axis, and 0.55 brightness is refused even while
// acquired.
TEST(RecalculatedSignalValidator, BoundsAreStrict) {
    expectSequence({{0.65f, 0.9f, false, false},
                    {0.9f, 0.65f, false, false},
                    {0.66f, 0.66f, true, true},
                    {0.9f, 0.55f, false, true},
                    {0.65f, 0.9f, false, true}});
}

// NaN fails every comparison, so it is never accepted, and after an acquisition it adds exactly
// one to the invalid run.
TEST(RecalculatedSignalValidator, NotANumberCountsAsInvalid) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    expectSequence({{nan, nan, false, false}, {0.7f, 0.7f, true, true}, {nan, nan, false, true}});
    engine::RecalculatedSignalValidator validator;
    validator.validate(0.7f, 0.7f);
    validator.validate(nan, nan);
    EXPECT_EQ(validator.consecutiveInvalidFrames(), 1);
}

// After reset the counter is 0 and the stricter pre-acquisition bound is back, so 0.6 brightness
// is refused.
TEST(RecalculatedSignalValidator, ResetDropsTheAcquisition) {
    engine::RecalculatedSignalValidator validator;
    validator.validate(0.7f, 0.7f);
    validator.validate(0.1f, 0.1f);
    validator.reset();
    EXPECT_FALSE(validator.isSignalAcquired());
    EXPECT_EQ(validator.consecutiveInvalidFrames(), 0);
    EXPECT_FALSE(validator.validate(0.7f, 0.6f));
}

} // namespace
