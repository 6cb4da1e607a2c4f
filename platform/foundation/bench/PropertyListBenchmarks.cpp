// Decoding speed of long property lists: 100,000 family members should cost a small multiple
// of reading the file's bytes, and ten times the members about ten times the time.
#include <foundation/Files.h>
#include <foundation/PropertyList.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace foundation;

Value members(int count) {
    Array list;
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        list.emplace_back(Dictionary{{"identifier", "member-" + std::to_string(i)},
                                     {"displayString", "Family member " + std::to_string(i)},
                                     {"oxygen", 90 + i % 10},
                                     {"date", Date::fromTimeIntervalSinceReferenceDate(7e8 + i)}});
    return Value(Dictionary{{"familyMembers", std::move(list)}});
}

PropertyListFormat formatOf(const benchmark::State& state) {
    return state.range(1) == 0 ? PropertyListFormat::binary : PropertyListFormat::xml;
}

void readBytes(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / ("kavelin-bench-" + std::to_string(::getpid()));
    const Data bytes = encodePropertyList(members(static_cast<int>(state.range(0))), formatOf(state));
    writeFileAtomically(path, bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(readStoredFile(path, fileLimits::userDefaults));
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void decode(benchmark::State& state) {
    const Data bytes = encodePropertyList(members(static_cast<int>(state.range(0))), formatOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodePropertyList(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void encode(benchmark::State& state) {
    const Value value = members(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(encodePropertyList(value, formatOf(state)));
}

// Fails when ten times the members take more than thirty times as long: a generous bound that
// a quadratic walk (a hundred times) cannot meet.
void decodingIsLinear(benchmark::State& state) {
    const auto seconds = [&](int count) {
        const Data bytes = encodePropertyList(members(count), formatOf(state));
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(decodePropertyList(bytes));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        const double small = seconds(10'000);
        const double large = seconds(100'000);
        state.counters["ratio"] = large / small;
        if (large > 30 * small)
            state.SkipWithError("decoding grows faster than the list");
    }
}

BENCHMARK(readBytes)->ArgsProduct({{100'000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(decode)->ArgsProduct({{1'000, 10'000, 100'000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(encode)->ArgsProduct({{100'000}, {0}})->Unit(benchmark::kMillisecond);
BENCHMARK(decodingIsLinear)->ArgsProduct({{0}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
