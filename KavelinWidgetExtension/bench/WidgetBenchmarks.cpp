// Time to turn member photo data into the widget's thumbnail.

#include "dispatch/Dispatch.h"
#include "widget/DownscaledImage.h"
#include "widget/testing/TestPhotos.h"

#include <benchmark/benchmark.h>

namespace {

enum class Format { jpeg, png };

foundation::Data photo(Format format, std::size_t width, std::size_t height) {
    return format == Format::jpeg ? widget::testing::makeJpeg(width, height)
                                  : widget::testing::makePng(width, height);
}

// The whole road of a normal entry's photo: global queue, decode and redraw, main queue. The
// work runs on another thread, so wall time is what counts.
void BM_downscaledImage(benchmark::State& state, Format format, std::size_t width, std::size_t height) {
    const auto data = photo(format, width, height);
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = data; // downscaledImage takes the photo data over
        state.ResumeTiming();
        bool answered = false;
        widget::downscaledImage(std::move(copy),
                                [&](std::optional<ui::Image> image) { answered = image.has_value(); });
        dispatch::drain();
        if (!answered)
            state.SkipWithError("no image");
    }
    state.counters["photoBytes"] = static_cast<double>(data.size());
}
BENCHMARK_CAPTURE(BM_downscaledImage, jpeg_4032x3024, Format::jpeg, 4032, 3024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_downscaledImage, png_1024x1024, Format::png, 1024, 1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The redraw alone, on this thread, by photo size: how the cost grows with the photo.
void BM_redrawnPhoto(benchmark::State& state, Format format) {
    const auto data =
        photo(format, static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(widget::redrawnPhoto(data));
}
BENCHMARK_CAPTURE(BM_redrawnPhoto, jpeg, Format::jpeg)
    ->Args({640, 480})
    ->Args({1600, 1200})
    ->Args({4032, 3024})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_redrawnPhoto, png, Format::png)
    ->Args({640, 480})
    ->Args({1024, 1024})
    ->Args({1600, 1200})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
