// Per-frame cost of the two frame operations against a plain read of the same frame, the
// memory-bound floor that no pass over every pixel can beat.

#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

#include "media/SampleBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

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
// The fastest plain read: 32-byte loads into four independent sums, nothing else per byte.
__attribute__((target("avx2"))) std::uint64_t readWordsAvx2(const std::uint8_t* bytes, std::size_t size) {
    __m256i sums[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(),
                       _mm256_setzero_si256()};
    std::size_t k = 0;
    for (; k + 128 <= size; k += 128) {
        for (int lane = 0; lane < 4; ++lane) {
            sums[lane] = _mm256_add_epi64(
                sums[lane], _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + k + 32 * lane)));
        }
    }
    const __m256i total =
        _mm256_add_epi64(_mm256_add_epi64(sums[0], sums[1]), _mm256_add_epi64(sums[2], sums[3]));
    alignas(32) std::uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), total);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3] + readWords(bytes + k, size - k);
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

void BM_memoryReadBaseline(benchmark::State& state) {
    const auto frame =
        noisyFrame(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    const ReadWords read = fastestRead();
    for (auto _ : state) {
        media::PixelBufferLock lock(*frame);
        benchmark::DoNotOptimize(read(frame->baseAddress(), frame->dataSize()));
    }
    setFrameCounters(state, *frame);
}

void BM_processFrames(benchmark::State& state) {
    const auto frame =
        noisyFrame(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    const media::SampleBuffer sample(frame, {0, 30});
    const auto service = engine::PrivateFramework::shared().imageProcessingService();
    for (auto _ : state) {
        benchmark::DoNotOptimize(service->processFrames(sample));
    }
    setFrameCounters(state, *frame);
}

void BM_processFramesRecalculated(benchmark::State& state) {
    const auto frame =
        noisyFrame(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    const media::SampleBuffer sample(frame, {0, 30});
    const auto service = engine::PrivateFramework::shared().imageProcessingService();
    for (auto _ : state) {
        benchmark::DoNotOptimize(service->processFramesRecalculated(sample));
    }
    setFrameCounters(state, *frame);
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

BENCHMARK(BM_memoryReadBaseline)->FRAME_SIZES;
BENCHMARK(BM_processFrames)->FRAME_SIZES;
BENCHMARK(BM_processFramesRecalculated)->FRAME_SIZES;
BENCHMARK(BM_singlePrecisionChains)->FRAME_SIZES;

} // namespace

BENCHMARK_MAIN();
