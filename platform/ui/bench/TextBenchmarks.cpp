// Time to lay out and draw a member's name as a widget's placeholder does (measured at its
// width with no bound on its height, then with the height it gets, then drawn there), against
// the name's length. A long name is one word, the hardest case: every line is broken inside it.
// The time per character should not grow with the length.

#include "ui/drawing/Canvas.h"
#include "ui/drawing/Text.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <string>

namespace {

using namespace ui;
using namespace ui::drawing;

void BM_placeholderName(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    std::string name;
    while (name.size() < length)
        name += "Annamaria";
    name.resize(length);
    const TextBlock text{{TextRun{name, Font::system(16, Font::Weight::medium), Color::black()}},
                         std::nullopt,
                         TextAlignment::center};
    const auto canvas = Canvas::make({170, 170}, 3);
    for (auto _ : state) {
        // A fresh engine each time, so that no size is remembered from the time before.
        state.PauseTiming();
        TextEngine engine;
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine.measure(text, 74.0, std::numeric_limits<double>::infinity()));
        const auto size = engine.measure(text, 74.0, 20.0);
        canvas->drawText(engine, text, {{48, 76}, size});
    }
    state.counters["per_char"] = benchmark::Counter(static_cast<double>(length),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_placeholderName)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
