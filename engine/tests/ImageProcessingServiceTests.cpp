/*
 * Tests the two paths of an ImageProcessingService built as the facade builds it. processFrames
 * averages a frame of blue, green, red and alpha bytes, converts the mean to HSV and runs its hue
 * through the Filter. processFramesRecalculated answers the mean red unfiltered, with its validity
 * taken from the hysteresis validator. Frames are written by hand, with optional row padding, and
 * sample times are ticks on a scale of 600. The tests cover empty or unlockable frames, exact
 * single-precision sums in row order, validity bounds, resetFilter and the state that copies
 * share.
 */
#include "ColorConversion.h"
#include "Filter.h"
#include "ServiceFactory.h"

#include "media/SampleBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <tuple>

namespace {

// The byte order of a pixel in these frames; solidFrame writes alpha at the fourth byte.
struct Bgr {
    std::uint8_t blue, green, red;
};

// A frame of one colour; the row padding is filled with white, which must never be read.
std::shared_ptr<media::PixelBuffer> solidFrame(std::size_t width, std::size_t height, Bgr colour,
                                               std::size_t padding = 0) {
    // Each row is width * 4 + padding bytes, so any padding sits after the row's pixels.
    auto buffer = media::PixelBuffer::create(width, height, width * 4 + padding);
    // The lock is held while the bytes are written and released when lock goes out of scope at the
    // return.
    media::PixelBufferLock lock(*buffer);
    std::uint8_t* base = buffer->baseAddress();
    for (std::size_t i = 0; i < height; ++i) {
        std::uint8_t* row = base + i * buffer->bytesPerRow();
        for (std::size_t j = 0; j < width; ++j) {
            row[4 * j] = colour.blue;
            row[4 * j + 1] = colour.green;
            row[4 * j + 2] = colour.red;
            row[4 * j + 3] = 255;
        }
        // White padding would raise the mean red if it were read, which RowPaddingIsNeverCounted
        // detects.
        std::fill(row + 4 * width, row + buffer->bytesPerRow(), std::uint8_t{255});
    }
    return buffer;
}

media::SampleBuffer sample(std::shared_ptr<media::PixelBuffer> image, std::int64_t ticks = 0) {
    // At 600 ticks per second, 20 ticks are 1/30 s and 1200 ticks are 2 s.
    return media::SampleBuffer(std::move(image), media::MediaTime{ticks, 600});
}

class ImageProcessingServiceTest : public testing::Test {
protected:
    // Each test gets a new service, so its filter and validator start with no history.
    engine::ImageProcessingService service = engine::ServiceFactory::makeImageProcessingService();
};

TEST_F(ImageProcessingServiceTest, ASampleWithoutAnImageGivesNoResultAndLeavesTheStateAlone) {
    // A null image at 600/600 = 1 s.
    const media::SampleBuffer empty(nullptr, {600, 600});
    EXPECT_FALSE(service.processFrames(empty).has_value());
    EXPECT_FALSE(service.processFramesRecalculated(empty).has_value());

    // The empty sample must not have stepped the filter, so the next output must equal a fresh
    // service's first output.
    engine::ImageProcessingService fresh = engine::ServiceFactory::makeImageProcessingService();
    const auto frame = solidFrame(4, 4, {40, 60, 200});
    EXPECT_EQ(service.processFrames(sample(frame))->filteredValue(),
              fresh.processFrames(sample(frame))->filteredValue());
}

TEST_F(ImageProcessingServiceTest, AFrameWithAZeroSideGivesNoResultOnBothPathsAtOnce) {
    // Zero pixels wide with 2^40 rows: walking the empty rows would take about an hour.
    const std::size_t huge = std::size_t{1} << 40;
    // The sizes mix zero width, zero height, both at once, and zero width with a nonzero stride. A
    // check on the data size alone would pass {0, 4, 64}, and a check on bytesPerRow alone would
    // pass {4, 0, 16}, so neither check is enough by itself.
    const std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> sizes = {
        {0, 0, 0}, {0, 4, 0}, {0, 4, 64}, {4, 0, 16}, {0, huge, 0}, {huge, 0, huge * 4}};
    for (const auto& [width, height, bytesPerRow] : sizes) {
        const auto frame = media::PixelBuffer::create(width, height, bytesPerRow);
        // A null buffer here would test nothing, so creation of these sizes must succeed.
        ASSERT_NE(frame, nullptr) << width << "x" << height;
        EXPECT_FALSE(service.processFrames(sample(frame)).has_value()) << width << "x" << height;
        EXPECT_FALSE(service.processFramesRecalculated(sample(frame)).has_value()) << width << "x" << height;
    }
}

TEST_F(ImageProcessingServiceTest, AFrameThatCannotBeLockedGivesNoResult) {
    const auto frame = solidFrame(8, 8, {40, 60, 200});
    // The test relies on purge() making the later lock fail; both paths must then answer nothing.
    frame->purge();
    EXPECT_FALSE(service.processFrames(sample(frame)).has_value());
    EXPECT_FALSE(service.processFramesRecalculated(sample(frame)).has_value());
}

TEST_F(ImageProcessingServiceTest, ProcessFramesFiltersTheHueOfTheAverage) {
    // Half the rows one red, half another: the average is a colour of neither.
    const auto frame = solidFrame(6, 4, {30, 60, 200});
    {
        media::PixelBufferLock lock(*frame);
        for (std::size_t i = 2; i < 4; ++i) {
            for (std::size_t j = 0; j < 6; ++j) {
                frame->baseAddress()[i * frame->bytesPerRow() + 4 * j + 1] =
                    81; // mean green 70.5 rounds to 71
            }
        }
    }
    engine::Filter reference;
    // Rows 2 and 3 get green 81 while rows 0 and 1 keep 60. The test expects the hue of the
    // rounded mean (200, 71, 30) exactly.
    const float hue = engine::rgbToHsv(200, 71, 30).hue;
    for (int k = 0; k < 3; ++k) {
        // Ticks 0, 20 and 40 give times 0, 1/30 and 2/30 s. The same hue goes in each time, so the
        // reference filter steps in lockstep with the service's filter.
        const auto result = service.processFrames(sample(frame, 20 * k));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->filteredValue(), reference.processValue(static_cast<double>(hue)));
        EXPECT_TRUE(result->isValid());
        EXPECT_DOUBLE_EQ(result->time(), k / 30.0);
    }
}

TEST_F(ImageProcessingServiceTest, ProcessFramesNeedsValueAndSaturationAboveOneHalf) {
    struct Case {
        Bgr colour;
        bool valid;
    };
    // Both bounds are strict. Value 127/255 ≈ 0.498 fails and 128/255 ≈ 0.502 passes. With red
    // 128, other channels of 64 give saturation (128 − 64)/128 = 0.5, which fails, while 63 gives
    // 65/128 ≈ 0.508, which passes.
    const Case cases[] = {
        {{0, 0, 127}, false},                            // value 127 / 255 is below 0.5
        {{0, 0, 128}, true},   {{64, 64, 128}, false},   // saturation exactly 0.5
        {{63, 63, 128}, true}, {{200, 200, 200}, false}, // grey: no saturation
    };
    for (const Case& c : cases) {
        const auto result = service.processFrames(sample(solidFrame(5, 3, c.colour)));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->isValid(), c.valid)
            << int(c.colour.blue) << "," << int(c.colour.green) << "," << int(c.colour.red);
    }
}

TEST_F(ImageProcessingServiceTest, ProcessFramesGivesNoResultForAFrameWithoutPixels) {
    // Either zero side alone must give no result.
    EXPECT_FALSE(service.processFrames(sample(media::PixelBuffer::create(0, 480))).has_value());
    EXPECT_FALSE(service.processFrames(sample(media::PixelBuffer::create(640, 0))).has_value());
}

TEST_F(ImageProcessingServiceTest, RowPaddingIsNeverCounted) {
    // Twenty white padding bytes per row: a recalculated answer of exactly 180, the red of every
    // pixel, shows the padding was never summed.
    const auto padded = solidFrame(3, 5, {20, 40, 180}, 20);
    const auto plain = solidFrame(3, 5, {20, 40, 180});
    engine::ImageProcessingService other = engine::ServiceFactory::makeImageProcessingService();
    EXPECT_EQ(service.processFrames(sample(padded))->filteredValue(),
              other.processFrames(sample(plain))->filteredValue());
    EXPECT_EQ(service.processFramesRecalculated(sample(padded))->filteredValue(), 180.0);
}

TEST_F(ImageProcessingServiceTest, RecalculatedGivesTheMeanRedUnfiltered) {
    const auto frame = solidFrame(3, 2, {10, 20, 100});
    {
        media::PixelBufferLock lock(*frame);
        // The red byte of the third pixel in the second row becomes 101, so the red sum is 5 × 100
        // + 101 = 601 over 6 pixels.
        frame->baseAddress()[frame->bytesPerRow() + 4 * 2 + 2] = 101;
    }
    const auto result = service.processFramesRecalculated(sample(frame, 1200));
    ASSERT_TRUE(result.has_value());
    // The mean is divided in single precision and then widened, so it equals 601.0f / 6.0f, not
    // 601.0 / 6.0.
    EXPECT_EQ(result->filteredValue(), static_cast<double>(601.0f / 6.0f));
    EXPECT_DOUBLE_EQ(result->time(), 2.0);
    EXPECT_EQ(
        service.processFrames(sample(frame))->filteredValue(),
        engine::ServiceFactory::makeImageProcessingService().processFrames(sample(frame))->filteredValue())
        << "the recalculated path leaves the hue filter alone";
}

// The sums are single-precision and run in row order: past 2^24 an added 1 no longer counts.
TEST_F(ImageProcessingServiceTest, RecalculatedSumsInSinglePrecision) {
    // 4097² = 16785409 pixels of red 1. A float sum stops growing at 2^24 = 16777216, so the mean
    // comes out just below 1.
    const std::size_t side = 4097;
    const auto frame = solidFrame(side, side, {0, 0, 1});
    const auto result = service.processFramesRecalculated(sample(frame));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->filteredValue(), static_cast<double>(16777216.0f / static_cast<float>(side * side)));
    EXPECT_LT(result->filteredValue(), 1.0);
}

// Any order of addition other than row by row, left to right, in single precision shows in the
// last bits of the mean.
TEST_F(ImageProcessingServiceTest, RecalculatedMeanIsTheRowOrderSinglePrecisionSum) {
    for (const auto& [width, height, padding] : {std::tuple<std::size_t, std::size_t, std::size_t>{1, 1, 0},
                                                 {7, 5, 12},
                                                 {640, 480, 0},
                                                 {1001, 333, 28}}) {
        auto frame = media::PixelBuffer::create(width, height, width * 4 + padding);
        // Seeding by width gives each size fixed random bytes, padding included.
        std::mt19937 random(static_cast<unsigned>(width));
        float expected = 0.0f;
        {
            media::PixelBufferLock lock(*frame);
            for (std::size_t k = 0; k < frame->dataSize(); ++k) {
                frame->baseAddress()[k] = static_cast<std::uint8_t>(random());
            }
            // The expected sum follows the same order as the service: rows top down, pixels left
            // to right, accumulated in float.
            for (std::size_t i = 0; i < height; ++i) {
                for (std::size_t j = 0; j < width; ++j) {
                    expected +=
                        static_cast<float>(frame->baseAddress()[i * frame->bytesPerRow() + 4 * j + 2]);
                }
            }
        }
        const auto result = service.processFramesRecalculated(sample(frame));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->filteredValue(), static_cast<double>(expected / static_cast<float>(width * height)))
            << width << " x " << height;
    }
}

TEST_F(ImageProcessingServiceTest, RecalculatedValidityUsesTheHysteresis) {
    const auto bright = solidFrame(4, 4, {30, 30, 200}); // saturation 0.85, value 0.78
    const auto dimmer = solidFrame(4, 4, {30, 30, 153}); // value 0.6: holds, cannot acquire
    // The dimmer frame has saturation 123/153 ≈ 0.80 but value 0.6, below the acquiring 0.65, so
    // it is invalid at first. Once the bright frame acquires the signal, the same frame holds
    // because 0.6 > 0.55.
    EXPECT_FALSE(service.processFramesRecalculated(sample(dimmer))->isValid());
    EXPECT_TRUE(service.processFramesRecalculated(sample(bright))->isValid());
    EXPECT_TRUE(service.processFramesRecalculated(sample(dimmer))->isValid());
}

TEST_F(ImageProcessingServiceTest, ResetFilterMakesTheNextOutputThatOfAFreshService) {
    const auto first = solidFrame(4, 4, {30, 90, 210});
    const auto second = solidFrame(4, 4, {50, 70, 190});
    for (int k = 0; k < 5; ++k) {
        // Alternating the two colours leaves the filter with a nonzero history.
        service.processFrames(sample(k % 2 ? first : second));
    }
    // The first frame has value 210/255 ≈ 0.82 and saturation 180/210 ≈ 0.86, so it acquires the
    // signal before the reset.
    service.processFramesRecalculated(sample(first));
    service.resetFilter();

    engine::ImageProcessingService fresh = engine::ServiceFactory::makeImageProcessingService();
    EXPECT_EQ(service.processFrames(sample(first))->filteredValue(),
              fresh.processFrames(sample(first))->filteredValue());
    const auto dimmer = solidFrame(4, 4, {30, 30, 153});
    // An acquired signal would hold this frame, so an invalid answer shows that resetFilter also
    // cleared the validator.
    EXPECT_FALSE(service.processFramesRecalculated(sample(dimmer))->isValid()) << "the acquisition is gone";
}

TEST_F(ImageProcessingServiceTest, CopiesShareTheFilterAndTheValidator) {
    // The copy and the original share one filter, so a single reference filter stepped twice
    // matches their two calls in turn.
    engine::ImageProcessingService copy = service;
    const auto frame = solidFrame(4, 4, {30, 90, 210});
    engine::Filter reference;
    const double hue = engine::rgbToHsv(210, 90, 30).hue;
    EXPECT_EQ(service.processFrames(sample(frame))->filteredValue(), reference.processValue(hue));
    EXPECT_EQ(copy.processFrames(sample(frame))->filteredValue(), reference.processValue(hue));

    // Acquiring through the copy makes the dimmer frame valid through the original, which shows
    // the validator is shared too.
    ASSERT_TRUE(copy.processFramesRecalculated(sample(solidFrame(4, 4, {30, 30, 200})))->isValid());
    EXPECT_TRUE(service.processFramesRecalculated(sample(solidFrame(4, 4, {30, 30, 153})))->isValid());
}

} // namespace
