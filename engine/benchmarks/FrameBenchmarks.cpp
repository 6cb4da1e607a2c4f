// Per-frame cost of the two frame operations against a plain read of the same frame, the
// memory-bound floor that no pass over every pixel can beat.

#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

#include "media/SampleBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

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

void BM_memoryReadBaseline(benchmark::State& state) {
    const auto frame =
        noisyFrame(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) {
        media::PixelBufferLock lock(*frame);
        const std::uint8_t* bytes = frame->baseAddress();
        std::uint64_t sum = 0;
        for (std::size_t k = 0; k + 8 <= frame->dataSize(); k += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + k, sizeof word);
            sum += word;
        }
        benchmark::DoNotOptimize(sum);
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
