/*
 * Tests the size checks, locking and purging of pixel buffers, along with the seconds conversion
 * of media times and what a sample buffer carries.
 */
#include "media/PixelBuffer.h"
#include "media/SampleBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(PixelBuffer, RefusesRowsShorterThanTheirPixelsAndSizesThatDoNotFit) {
    constexpr std::size_t huge = std::numeric_limits<std::size_t>::max();
    // 10 pixels need 40 bytes, one more than the row given.
    EXPECT_EQ(media::PixelBuffer::create(10, 2, 39), nullptr);
    // A width of max / 2 exceeds max / 4, so width * 4 would wrap.
    EXPECT_EQ(media::PixelBuffer::create(huge / 2, 1), nullptr);
    // Rows of 64 bytes times max / 8 rows exceed size_t, even though 4 pixels fit in 16 bytes.
    EXPECT_EQ(media::PixelBuffer::create(4, huge / 8, 64), nullptr);

    const auto padded = media::PixelBuffer::create(10, 2, 48);
    ASSERT_NE(padded, nullptr);
    EXPECT_EQ(padded->bytesPerRow(), 48u);
    // Padding counts in the size: 48 bytes times 2 rows.
    EXPECT_EQ(padded->dataSize(), 96u);
    // Without padding a row is exactly 3 * 4 bytes.
    EXPECT_EQ(media::PixelBuffer::create(3, 5)->bytesPerRow(), 12u);
}

TEST(PixelBuffer, PixelsAreReachableOnlyWhileLocked) {
    const auto buffer = media::PixelBuffer::create(2, 2);
    EXPECT_EQ(buffer->baseAddress(), nullptr);
    EXPECT_FALSE(buffer->unlockBaseAddress());

    ASSERT_TRUE(buffer->lockBaseAddress());
    ASSERT_TRUE(buffer->lockBaseAddress());
    EXPECT_NE(buffer->baseAddress(), nullptr);
    // Byte 15 is the last of the 2 * 2 * 4 bytes.
    EXPECT_EQ(buffer->baseAddress()[15], 0); // new buffers are zeroed
    EXPECT_TRUE(buffer->unlockBaseAddress());
    EXPECT_NE(buffer->baseAddress(), nullptr) << "locks nest";
    EXPECT_TRUE(buffer->unlockBaseAddress());
    EXPECT_EQ(buffer->baseAddress(), nullptr);
}

TEST(PixelBuffer, AFrameWithoutPixelsStillLocksWithAnAddress) {
    // Each case has dataSize 0, including 7 x 0 with its 28-byte rows, so the constructor's
    // one-byte allocation is what gives an address.
    for (const auto& [width, height] : {std::pair<std::size_t, std::size_t>{0, 0}, {0, 7}, {7, 0}}) {
        const auto buffer = media::PixelBuffer::create(width, height);
        ASSERT_NE(buffer, nullptr);
        media::PixelBufferLock lock(*buffer);
        EXPECT_TRUE(lock.locked());
        EXPECT_NE(buffer->baseAddress(), nullptr);
    }
}

TEST(PixelBuffer, APurgedBufferCannotBeLocked) {
    const auto buffer = media::PixelBuffer::create(4, 4);
    buffer->purge();
    media::PixelBufferLock lock(*buffer);
    EXPECT_FALSE(lock.locked());
    EXPECT_EQ(buffer->baseAddress(), nullptr);
}

TEST(PixelBuffer, PurgingWhileLockedTakesTheAddressAway) {
    const auto buffer = media::PixelBuffer::create(4, 4);
    ASSERT_TRUE(buffer->lockBaseAddress());
    buffer->purge();
    EXPECT_EQ(buffer->baseAddress(), nullptr);
    // The purge left the lock count at one, so this unlock still balances the lock taken above.
    EXPECT_TRUE(buffer->unlockBaseAddress());
}

TEST(MediaTime, ConvertsTicksToSeconds) {
    // 3 / 30 = 0.1 and -600 / 600 = -1; a zero or negative timescale gives not a number.
    EXPECT_DOUBLE_EQ((media::MediaTime{3, 30}).seconds(), 0.1);
    EXPECT_DOUBLE_EQ((media::MediaTime{-600, 600}).seconds(), -1.0);
    EXPECT_TRUE(std::isnan((media::MediaTime{5, 0}).seconds()));
    EXPECT_TRUE(std::isnan((media::MediaTime{5, -1}).seconds()));
}

TEST(SampleBuffer, CarriesItsImageAndTime) {
    const auto image = media::PixelBuffer::create(1, 1);
    const media::SampleBuffer sample(image, {90, 30});
    // The sample holds the same PixelBuffer the caller made, not a copy of it.
    EXPECT_EQ(sample.imageBuffer(), image);
    // 90 ticks at 30 per second is 3 seconds.
    EXPECT_DOUBLE_EQ(sample.presentationTimeStamp().seconds(), 3.0);
    EXPECT_EQ(media::SampleBuffer(nullptr, {}).imageBuffer(), nullptr);
}

} // namespace
