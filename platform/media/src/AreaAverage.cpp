#include "media/AreaAverage.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace media {

namespace {

struct ChannelSums {
    std::uint64_t blue = 0;
    std::uint64_t green = 0;
    std::uint64_t red = 0;
};

void addPixels(const std::uint8_t* pixels, std::size_t count, ChannelSums& sums) {
    for (std::size_t j = 0; j < count; ++j) {
        sums.blue += pixels[4 * j];
        sums.green += pixels[4 * j + 1];
        sums.red += pixels[4 * j + 2];
    }
}

void sumChannelsPortable(const std::uint8_t* base, std::size_t width, std::size_t height,
                         std::size_t bytesPerRow, ChannelSums& sums) {
    for (std::size_t i = 0; i < height; ++i) {
        addPixels(base + i * bytesPerRow, width, sums);
    }
}

#if defined(__x86_64__)

__attribute__((target("avx2"))) std::uint32_t sumLanes32(__m256i lanes) {
    __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum));
}

// Eight pixels per step. A multiply-add of the bytes with 0/1 weights splits them into 16-bit
// lanes (blue and red alternating in one register, green in another), which are added up for at
// most 256 steps, the most that cannot overflow, and then folded into the 64-bit totals. The sums
// stay exact integers, so the order of addition does not matter.
__attribute__((target("avx2"))) void sumChannelsAvx2(const std::uint8_t* base, std::size_t width,
                                                     std::size_t height, std::size_t bytesPerRow,
                                                     ChannelSums& sums) {
    constexpr std::size_t pixelsPerStep = 8;
    constexpr std::size_t stepsPerBlock = 256;
    // Asking for the pixels a kilobyte ahead keeps more cache misses in flight than the loop's
    // own loads would; a prefetch past the end of the buffer is harmless.
    constexpr std::size_t prefetchDistance = 1024;
    const __m256i blueRedWeights = _mm256_set1_epi16(0x0001);
    const __m256i greenWeights = _mm256_set1_epi32(0x00000100);
    const __m256i lowHalves = _mm256_set1_epi32(0x0000FFFF);
    const std::size_t steps = width / pixelsPerStep;

    for (std::size_t i = 0; i < height; ++i) {
        const std::uint8_t* row = base + i * bytesPerRow;
        for (std::size_t first = 0; first < steps; first += stepsPerBlock) {
            const std::size_t last = first + stepsPerBlock < steps ? first + stepsPerBlock : steps;
            // Two independent pairs of sums, so that consecutive loads need not wait on each other.
            __m256i blueRed[2] = {_mm256_setzero_si256(), _mm256_setzero_si256()};
            __m256i green[2] = {_mm256_setzero_si256(), _mm256_setzero_si256()};
            std::size_t step = first;
            for (; step + 2 <= last; step += 2) {
                _mm_prefetch(reinterpret_cast<const char*>(row + step * pixelsPerStep * 4 + prefetchDistance),
                             _MM_HINT_T0);
                for (int half = 0; half < 2; ++half) {
                    const __m256i pixels = _mm256_loadu_si256(
                        reinterpret_cast<const __m256i*>(row + (step + half) * pixelsPerStep * 4));
                    blueRed[half] =
                        _mm256_add_epi16(blueRed[half], _mm256_maddubs_epi16(pixels, blueRedWeights));
                    green[half] = _mm256_add_epi16(green[half], _mm256_maddubs_epi16(pixels, greenWeights));
                }
            }
            if (step < last) {
                const __m256i pixels =
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + step * pixelsPerStep * 4));
                blueRed[0] = _mm256_add_epi16(blueRed[0], _mm256_maddubs_epi16(pixels, blueRedWeights));
                green[0] = _mm256_add_epi16(green[0], _mm256_maddubs_epi16(pixels, greenWeights));
            }
            for (int half = 0; half < 2; ++half) {
                sums.blue += sumLanes32(_mm256_and_si256(blueRed[half], lowHalves));
                sums.red += sumLanes32(_mm256_srli_epi32(blueRed[half], 16));
                sums.green += sumLanes32(green[half]);
            }
        }
        addPixels(row + steps * pixelsPerStep * 4, width - steps * pixelsPerStep, sums);
    }
}

#endif

using SumChannels = void (*)(const std::uint8_t*, std::size_t, std::size_t, std::size_t, ChannelSums&);

SumChannels chooseSumChannels() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        return sumChannelsAvx2;
    }
#endif
    return sumChannelsPortable;
}

std::uint8_t roundedMean(std::uint64_t sum, std::uint64_t count) {
    return static_cast<std::uint8_t>((sum + count / 2) / count);
}

} // namespace

std::optional<std::array<std::uint8_t, 4>> areaAverage(PixelBuffer& buffer) {
    if (buffer.width() == 0 || buffer.height() == 0) {
        return std::nullopt;
    }
    PixelBufferLock lock(buffer);
    const std::uint8_t* base = buffer.baseAddress();
    if (!lock.locked() || base == nullptr) {
        return std::nullopt;
    }
    static const SumChannels sumChannels = chooseSumChannels();
    ChannelSums sums;
    sumChannels(base, buffer.width(), buffer.height(), buffer.bytesPerRow(), sums);
    const std::uint64_t count = static_cast<std::uint64_t>(buffer.width()) * buffer.height();
    return std::array<std::uint8_t, 4>{roundedMean(sums.blue, count), roundedMean(sums.green, count),
                                       roundedMean(sums.red, count), 255};
}

} // namespace media
