#include "SyntheticClip.h"

#include <cmath>
#include <numbers>
#include <random>

namespace engine_demo {

namespace {
constexpr std::size_t noiseSize = 1 << 16;
constexpr int noiseAmplitude = 4; // levels either way
} // namespace

SyntheticClip::SyntheticClip(double beatsPerMinute, std::uint32_t seed)
    : beatsPerMinute_(beatsPerMinute)
    , noise_(noiseSize) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(-noiseAmplitude, noiseAmplitude);
    for (std::int8_t& value : noise_) {
        value = static_cast<std::int8_t>(level(random));
    }
}

std::shared_ptr<media::PixelBuffer> SyntheticClip::frame(std::size_t index) const {
    const double t = static_cast<double>(index) / framesPerSecond;
    const double pulse = std::sin(2 * std::numbers::pi * beatsPerMinute_ / 60.0 * t);
    // Blood in the fingertip darkens it, so the colour moves with the pulse; blue stays put, so
    // the hue (set by green against red) moves as well as the red.
    const int red = static_cast<int>(std::lround(180.0 + 12.0 * pulse));
    const int green = static_cast<int>(std::lround(40.0 + 8.0 * pulse));
    const int blue = 30;

    auto buffer = media::PixelBuffer::create(width, height);
    media::PixelBufferLock lock(*buffer);
    std::uint8_t* base = buffer->baseAddress();
    constexpr std::size_t mask = noiseSize - 1;
    for (std::size_t i = 0; i < height; ++i) {
        // A different stretch of the noise for every row of every frame.
        const std::size_t offset = index * 7919 + i * 613;
        std::uint8_t* pixel = base + i * buffer->bytesPerRow();
        for (std::size_t j = 0; j < width; ++j, pixel += 4) {
            const std::size_t n = offset + 3 * j;
            pixel[0] = static_cast<std::uint8_t>(blue + noise_[n & mask]);
            pixel[1] = static_cast<std::uint8_t>(green + noise_[(n + 1) & mask]);
            pixel[2] = static_cast<std::uint8_t>(red + noise_[(n + 2) & mask]);
            pixel[3] = 255;
        }
    }
    return buffer;
}

} // namespace engine_demo
