// Time to redraw a member photo to its widget size, by photo size and format.

#include "dispatch/Dispatch.h"
#include "widget/DownscaledImage.h"
#include "widget/testing/TestPhotos.h"

#include <benchmark/benchmark.h>

namespace {

void redrawJpeg(benchmark::State& state) {
    const auto photo =
        widget::testing::makeJpeg(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(widget::redrawnPhoto(photo));
    state.counters["photoBytes"] = static_cast<double>(photo.size());
}
BENCHMARK(redrawJpeg)
    ->Args({640, 480})
    ->Args({1600, 1200})
    ->Args({4032, 3024})
    ->Unit(benchmark::kMillisecond);

void redrawPng(benchmark::State& state) {
    const auto photo =
        widget::testing::makePng(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(widget::redrawnPhoto(photo));
}
BENCHMARK(redrawPng)->Args({640, 480})->Args({1600, 1200})->Unit(benchmark::kMillisecond);

// The whole road of a normal entry's photo: global queue, redraw, main queue.
void downscaledImageRoundTrip(benchmark::State& state) {
    const auto photo = widget::testing::makeJpeg(1600, 1200);
    for (auto _ : state) {
        bool answered = false;
        widget::downscaledImage(photo, [&](std::optional<ui::Image> image) { answered = image.has_value(); });
        dispatch::drain();
        benchmark::DoNotOptimize(answered);
    }
}
BENCHMARK(downscaledImageRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
