// Decoding speed of long property lists: 100,000 family members should cost a small multiple
// of reading the file's bytes, and ten times the members about ten times the time. And what a
// large defaults file costs when it is read and written back: its size before and after, and
// the memory it takes. And what refusing a small file that shares a part many times costs.
#include <foundation/Files.h>
#include <foundation/PropertyList.h>
#include <foundation/TemporaryFolder.h>
#include <foundation/UserDefaults.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <variant>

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
    const auto path =
        std::filesystem::temp_directory_path() / ("kavelin-bench-" + std::to_string(::getpid()));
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

// The process's resident size, or its peak since the last reset, in bytes.
double residentBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return 1024.0 * static_cast<double>(
                                std::strtol(line.c_str() + std::string_view(field).size(), nullptr, 10));
    return 0;
}

// Gives freed heap back to the system, so that what a step takes shows in the resident size
// rather than in memory the allocator kept, then starts a new peak from the resident size now.
void resetPeak() {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A defaults file of about 20 MB: 800,000 keys that share one long text, as settings written
// by another encoder can be.
Data largeDefaultsFile() {
    const std::string shared(100, 's');
    Dictionary settings;
    for (int i = 0; i < 800'000; ++i)
        settings.emplace("setting-" + std::to_string(i), shared);
    return encodePropertyList(Value(std::move(settings)));
}

// Memory counters: the peak during the step, and what the step took on top of what was
// resident before it.
void countMemory(benchmark::State& state, double residentBefore) {
    const double peak = residentBytes("VmHWM:");
    state.counters["peak_MiB"] = peak / (1 << 20);
    state.counters["step_MiB"] = (peak - residentBefore) / (1 << 20);
}

// The file read at launch, one setting changed, the file written back.
void defaultsFileWrittenBack(benchmark::State& state) {
    auto made = TemporaryFolder::make("kavelin-bench");
    if (!std::holds_alternative<TemporaryFolder>(made)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const auto& folder = std::get<TemporaryFolder>(made).path();
    UserDefaults::setDataDirectory(folder);
    const auto defaults = UserDefaults::suite("large");
    const Data file = largeDefaultsFile();
    std::uintmax_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        writeFileAtomically(defaults->filePath(), file);
        resetPeak();
        const double before = residentBytes("VmRSS:");
        state.ResumeTiming();
        if (!defaults->set(Value(true), "isOnboardingPresented"))
            state.SkipWithError("the file was not written back");
        state.PauseTiming();
        countMemory(state, before);
        written = std::filesystem::file_size(defaults->filePath());
        state.ResumeTiming();
    }
    state.counters["bytes_in"] = static_cast<double>(file.size());
    state.counters["bytes_out"] = static_cast<double>(written);
}

// The encoder alone, on the same settings.
void encodeLargeDefaults(benchmark::State& state) {
    const auto decoded = decodePropertyList(largeDefaultsFile());
    std::size_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const double before = residentBytes("VmRSS:");
        state.ResumeTiming();
        written = encodePropertyList(*decoded.value).size();
        state.PauseTiming();
        countMemory(state, before);
        state.ResumeTiming();
    }
    state.counters["bytes_out"] = static_cast<double>(written);
}

// A file of 1 MB whose root lists 3,000 references to one data of 1 MB: 3 GB if each were
// made. It is refused at the stores' limit, and the step should take next to no memory.
void sharedPartRefused(benchmark::State& state) {
    const auto bigEndian = [](Data& out, std::uint64_t value, int width) {
        for (int i = width - 1; i >= 0; --i)
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    constexpr std::uint32_t references = 3000;
    constexpr std::uint32_t dataSize = 1'000'000;
    Data file = {'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xaf, 0x11};
    bigEndian(file, references, 2);
    file.insert(file.end(), references, 1);
    const std::size_t dataOffset = file.size();
    file.insert(file.end(), {0x4f, 0x12});
    bigEndian(file, dataSize, 4);
    file.insert(file.end(), dataSize, 'x');
    const std::size_t table = file.size();
    bigEndian(file, 8, 4);
    bigEndian(file, dataOffset, 4);
    file.insert(file.end(), 6, 0);
    file.insert(file.end(), {4, 1});
    bigEndian(file, 2, 8);
    bigEndian(file, 0, 8);
    bigEndian(file, table, 8);
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const double before = residentBytes("VmRSS:");
        state.ResumeTiming();
        if (decodePropertyList(file, fileLimits::userDefaults))
            state.SkipWithError("the list was made");
        state.PauseTiming();
        countMemory(state, before);
        state.ResumeTiming();
    }
}

BENCHMARK(readBytes)->ArgsProduct({{100'000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(decode)->ArgsProduct({{1'000, 10'000, 100'000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(encode)->ArgsProduct({{100'000}, {0}})->Unit(benchmark::kMillisecond);
BENCHMARK(decodingIsLinear)->ArgsProduct({{0}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(defaultsFileWrittenBack)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(encodeLargeDefaults)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(sharedPartRefused)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
