#include "SyntheticClip.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

namespace engine_demo {

namespace {
constexpr std::size_t noiseSize = 1 << 16;
constexpr int noiseAmplitude = 4; // levels either way
constexpr std::size_t rowVariants = 16;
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
    // Red and green follow the pulse while blue stays put, so the hue (green against red over
    // the range above blue) moves as well as the mean red.
    const int red = static_cast<int>(std::lround(180.0 + 12.0 * pulse));
    const int green = static_cast<int>(std::lround(40.0 + 8.0 * pulse));
    const int blue = 30;

    // A handful of noisy rows, shuffled over the frame, give the texture of skin without paying
    // for noise in every pixel of every frame.
    std::array<std::array<std::uint8_t, width * 4>, rowVariants> rows;
    constexpr std::size_t mask = noiseSize - 1;
    for (std::size_t v = 0; v < rowVariants; ++v) {
        const std::size_t offset = index * 7919 + v * 613;
        for (std::size_t j = 0; j < width; ++j) {
            const std::size_t n = offset + 3 * j;
            rows[v][4 * j] = static_cast<std::uint8_t>(blue + noise_[n & mask]);
            rows[v][4 * j + 1] = static_cast<std::uint8_t>(green + noise_[(n + 1) & mask]);
            rows[v][4 * j + 2] = static_cast<std::uint8_t>(red + noise_[(n + 2) & mask]);
            rows[v][4 * j + 3] = 255;
        }
    }
    auto buffer = media::PixelBuffer::create(width, height);
    media::PixelBufferLock lock(*buffer);
    for (std::size_t i = 0; i < height; ++i) {
        const auto& row = rows[(i * 5 + index) % rowVariants];
        std::memcpy(buffer->baseAddress() + i * buffer->bytesPerRow(), row.data(), row.size());
    }
    return buffer;
}

} // namespace engine_demo
