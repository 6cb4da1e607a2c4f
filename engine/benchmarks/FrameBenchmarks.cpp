// Per-frame cost of the two frame operations against the fastest plain read of the same bytes,
// the floor that no pass over every pixel can beat. Each comes twice: on one frame, which stays
// in the cache, and cycling through frames that together outgrow the last-level cache, so each
// frame comes from memory as a camera's new frames do.

#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

#include "media/SampleBuffer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <unistd.h>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

std::shared_ptr<media::PixelBuffer> noisyFrame(std::size_t width, std::size_t height) {
    auto buffer = media::PixelBuffer::create(width, height);
    std::mt19937 random(7);
    media::PixelBufferLock lock(*buffer);
    for (std::size_t k = 0; k < buffer->dataSize(); ++k) {
        buffer->baseAddress()[k] = static_cast<std::uint8_t>(random());
    }
    return buffer;
}

// The largest cache of any level, as the library and the system report it (they can differ on
// a virtual machine; the larger one is the safe side).
std::size_t lastLevelCacheBytes() {
    std::size_t largest = 0;
    for (const auto& cache : benchmark::CPUInfo::Get().caches)
        largest = std::max(largest, static_cast<std::size_t>(cache.size));
#if defined(_SC_LEVEL3_CACHE_SIZE)
    largest = std::max(largest, static_cast<std::size_t>(std::max(0L, sysconf(_SC_LEVEL3_CACHE_SIZE))));
#endif
    return largest > 0 ? largest : std::size_t{64} << 20;
}

// Enough frames of that size to fill twice the last-level cache: by the time the cycle comes
// back to a frame, it has long left the cache.
std::vector<std::shared_ptr<media::PixelBuffer>> framesBeyondTheCache(std::size_t width, std::size_t height) {
    const auto first = noisyFrame(width, height);
    const std::size_t count = 2 * lastLevelCacheBytes() / first->dataSize() + 2;
    std::vector<std::shared_ptr<media::PixelBuffer>> frames{first};
    media::PixelBufferLock from(*first);
    for (std::size_t k = 1; k < count; ++k) {
        auto frame = media::PixelBuffer::create(width, height);
        media::PixelBufferLock to(*frame);
        std::memcpy(frame->baseAddress(), first->baseAddress(), first->dataSize());
        frame->baseAddress()[k % first->dataSize()] ^= 0x5a; // not all equal
        frames.push_back(std::move(frame));
    }
    return frames;
}

void setFrameCounters(benchmark::State& state, const media::PixelBuffer& frame) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.dataSize()));
    state.counters["ns/pixel"] =
        benchmark::Counter(static_cast<double>(frame.width() * frame.height()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::uint64_t readWords(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t sum = 0;
    for (std::size_t k = 0; k + 8 <= size; k += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + k, sizeof word);
        sum += word;
    }
    return sum;
}

#if defined(__x86_64__)
// The fastest plain read: 32-byte loads into eight independent sums, so no load waits on
// another's addition, and every cache line asked for a kilobyte ahead (as the area average does),
// so more misses are in flight than the loads alone would keep.
__attribute__((target("avx2"))) std::uint64_t readWordsAvx2(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::size_t lanes = 8;
    constexpr std::size_t block = 32 * lanes;
    constexpr std::size_t prefetchDistance = 1024;
    __m256i sums[lanes];
    for (auto& sum : sums)
        sum = _mm256_setzero_si256();
    std::size_t k = 0;
    for (; k + block <= size; k += block) {
        for (std::size_t line = 0; line < block; line += 64)
            _mm_prefetch(reinterpret_cast<const char*>(bytes + k + line + prefetchDistance), _MM_HINT_T0);
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            sums[lane] = _mm256_add_epi64(
                sums[lane], _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + k + 32 * lane)));
        }
    }
    for (std::size_t width = lanes / 2; width > 0; width /= 2)
        for (std::size_t lane = 0; lane < width; ++lane)
            sums[lane] = _mm256_add_epi64(sums[lane], sums[lane + width]);
    alignas(32) std::uint64_t total[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(total), sums[0]);
    return total[0] + total[1] + total[2] + total[3] + readWords(bytes + k, size - k);
}
#endif

using ReadWords = std::uint64_t (*)(const std::uint8_t*, std::size_t);

ReadWords fastestRead() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) {
        return readWordsAvx2;
    }
#endif
    return readWords;
}

std::vector<std::shared_ptr<media::PixelBuffer>> framesFor(benchmark::State& state, bool beyondTheCache) {
    const auto width = static_cast<std::size_t>(state.range(0));
    const auto height = static_cast<std::size_t>(state.range(1));
    if (beyondTheCache)
        return framesBeyondTheCache(width, height);
    return {noisyFrame(width, height)};
}

void BM_memoryReadBaseline(benchmark::State& state, bool beyondTheCache) {
    const auto frames = framesFor(state, beyondTheCache);
    const ReadWords read = fastestRead();
    std::size_t next = 0;
    for (auto _ : state) {
        media::PixelBuffer& frame = *frames[next];
        next = next + 1 < frames.size() ? next + 1 : 0;
        media::PixelBufferLock lock(frame);
        benchmark::DoNotOptimize(read(frame.baseAddress(), frame.dataSize()));
    }
    setFrameCounters(state, *frames.front());
}

// One of the service's frame operations, on one frame or cycling through many.
template <typename Operation>
void frameOperation(benchmark::State& state, bool beyondTheCache, Operation operation) {
    std::vector<media::SampleBuffer> samples;
    for (auto& frame : framesFor(state, beyondTheCache))
        samples.emplace_back(frame, media::MediaTime{0, 30});
    const auto service = engine::PrivateFramework::shared().imageProcessingService();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(*service, samples[next]));
        next = next + 1 < samples.size() ? next + 1 : 0;
    }
    setFrameCounters(state, *samples.front().imageBuffer());
}

void BM_processFrames(benchmark::State& state, bool beyondTheCache) {
    frameOperation(state, beyondTheCache, [](auto& service, const media::SampleBuffer& sample) {
        return service.processFrames(sample);
    });
}

void BM_processFramesRecalculated(benchmark::State& state, bool beyondTheCache) {
    frameOperation(state, beyondTheCache, [](auto& service, const media::SampleBuffer& sample) {
        return service.processFramesRecalculated(sample);
    });
}

// The floor of the recalculated path: three dependent single-precision addition chains, one
// step per pixel, with no memory traffic at all.
void BM_singlePrecisionChains(benchmark::State& state) {
    const std::size_t pixels = static_cast<std::size_t>(state.range(0) * state.range(1));
    for (auto _ : state) {
        float blue = 0.0f;
        float green = 0.0f;
        float red = 0.0f;
        for (std::size_t k = 0; k < pixels; ++k) {
            const float step = static_cast<float>(k & 0xff);
            blue += step;
            green += step;
            red += step;
            benchmark::DoNotOptimize(step);
        }
        benchmark::DoNotOptimize(blue + green + red);
    }
    state.counters["ns/pixel"] =
        benchmark::Counter(static_cast<double>(pixels),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

#define FRAME_SIZES Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond)

BENCHMARK_CAPTURE(BM_memoryReadBaseline, oneFrame, false)->FRAME_SIZES;
BENCHMARK_CAPTURE(BM_processFrames, oneFrame, false)->FRAME_SIZES;
BENCHMARK_CAPTURE(BM_processFramesRecalculated, oneFrame, false)->FRAME_SIZES;
BENCHMARK_CAPTURE(BM_memoryReadBaseline, framesBeyondTheCache, true)->FRAME_SIZES;
BENCHMARK_CAPTURE(BM_processFrames, framesBeyondTheCache, true)->FRAME_SIZES;
BENCHMARK_CAPTURE(BM_processFramesRecalculated, framesBeyondTheCache, true)->FRAME_SIZES;
BENCHMARK(BM_singlePrecisionChains)->FRAME_SIZES;

} // namespace

BENCHMARK_MAIN();
