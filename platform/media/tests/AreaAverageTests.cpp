/*
 * Checks areaAverage against a plain per-channel loop over random frames of many sizes and
 * paddings. Then it pins down the edge cases: saturated frames, rounding of halves, frames without
 * pixels or memory, and the lock being released afterwards.
 */
#include "media/AreaAverage.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Fills every pixel (and the row padding, which must not count) from a seeded generator.
void fillRandom(media::PixelBuffer& buffer, unsigned seed) {
    std::mt19937 random(seed);
    media::PixelBufferLock lock(buffer);
    for (std::size_t k = 0; k < buffer.dataSize(); ++k) {
        buffer.baseAddress()[k] = static_cast<std::uint8_t>(random());
    }
}

Pixel referenceAverage(media::PixelBuffer& buffer) {
    media::PixelBufferLock lock(buffer);
    // Steps through each row by bytesPerRow and takes only channels 0 to 2, so padding and alpha
    // never count; alpha is set to 255 below.
    std::array<std::uint64_t, 3> sums{};
    for (std::size_t i = 0; i < buffer.height(); ++i) {
        for (std::size_t j = 0; j < buffer.width(); ++j) {
            for (std::size_t c = 0; c < 3; ++c) {
                sums[c] += buffer.baseAddress()[i * buffer.bytesPerRow() + 4 * j + c];
            }
        }
    }
    const std::uint64_t n = buffer.width() * buffer.height();
    Pixel mean{0, 0, 0, 255};
    for (std::size_t c = 0; c < 3; ++c) {
        mean[c] = static_cast<std::uint8_t>((sums[c] + n / 2) / n);
    }
    return mean;
}

struct Size {
    std::size_t width;
    std::size_t height;
    std::size_t padding;
};

void PrintTo(const Size& size, std::ostream* out) {
    *out << size.width << " x " << size.height << ", row padding " << size.padding;
}

class AreaAverageSizes : public testing::TestWithParam<Size> {};

// Widths around the eight-pixel step and the 2048-pixel block, with and without row padding.
TEST_P(AreaAverageSizes, MatchesAPlainMeanOfEachChannel) {
    const Size size = GetParam();
    const auto buffer = media::PixelBuffer::create(size.width, size.height, size.width * 4 + size.padding);
    ASSERT_NE(buffer, nullptr);
    // A seed made from the size, such as 640 * 31 + 480 = 20320, so every case is repeatable but
    // each size gets different pixels.
    fillRandom(*buffer, static_cast<unsigned>(size.width * 31 + size.height));
    const auto mean = media::areaAverage(*buffer);
    ASSERT_TRUE(mean.has_value());
    EXPECT_EQ(*mean, referenceAverage(*buffer));
}

// On AVX2 machines, 7 pixels take only the scalar tail and 9 is one step plus one pixel. 2057 is a
// full block of 256 steps, then a block with a single odd step, then one pixel. 4099 is two full
// blocks plus three pixels.
INSTANTIATE_TEST_SUITE_P(Sizes, AreaAverageSizes,
                         testing::Values(Size{1, 1, 0}, Size{7, 3, 0}, Size{8, 1, 0}, Size{9, 5, 12},
                                         Size{17, 3, 4}, Size{640, 480, 0}, Size{2048, 2, 0},
                                         Size{2057, 3, 36}, Size{4099, 2, 0}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // Names such as 2057x3_padding36, built only from letters, digits and
                             // underscores.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) + "_padding" +
                                    std::to_string(info.param.padding);
                         });

TEST(AreaAverage, SaturatedFramesDoNotOverflowTheLaneSums) {
    // 4104 pixels are 513 eight-pixel steps: two full blocks of 256 steps, which fill the 16-bit
    // lane sums, and one lone step.
    const auto buffer = media::PixelBuffer::create(4104, 3);
    {
        media::PixelBufferLock lock(*buffer);
        std::fill_n(buffer->baseAddress(), buffer->dataSize(), std::uint8_t{255});
    }
    // Every channel sums to 255 times the pixel count, so any lane wrap would show as a mean below
    // 255.
    EXPECT_EQ(media::areaAverage(*buffer), (Pixel{255, 255, 255, 255}));
}

TEST(AreaAverage, RoundsHalvesUp) {
    const auto buffer = media::PixelBuffer::create(2, 1);
    {
        media::PixelBufferLock lock(*buffer);
        const Pixel pixels[2] = {{0, 10, 200, 0}, {1, 11, 201, 0}};
        std::copy_n(pixels[0].data(), 8, buffer->baseAddress());
        std::copy_n(pixels[1].data(), 4, buffer->baseAddress() + 4);
    }
    // Each channel sum is odd over two pixels: blue (1 + 1) / 2 = 1, green (21 + 1) / 2 = 11, red
    // (401 + 1) / 2 = 201.
    EXPECT_EQ(media::areaAverage(*buffer), (Pixel{1, 11, 201, 255}));
}

TEST(AreaAverage, NothingWithoutPixelsOrWithoutAnAddress) {
    // create accepts a zero width or height, so these buffers exist; areaAverage rejects them
    // before locking.
    EXPECT_FALSE(media::areaAverage(*media::PixelBuffer::create(0, 480)).has_value());
    EXPECT_FALSE(media::areaAverage(*media::PixelBuffer::create(640, 0)).has_value());
    const auto purged = media::PixelBuffer::create(8, 8);
    // Purged memory makes the lock fail.
    purged->purge();
    EXPECT_FALSE(media::areaAverage(*purged).has_value());
}

TEST(AreaAverage, LeavesTheBufferUnlocked) {
    const auto buffer = media::PixelBuffer::create(3, 3);
    ASSERT_TRUE(media::areaAverage(*buffer).has_value());
    // A null address means the lock taken inside areaAverage was released.
    EXPECT_EQ(buffer->baseAddress(), nullptr);
}

} // namespace
