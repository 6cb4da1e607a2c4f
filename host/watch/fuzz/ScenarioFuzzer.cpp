// libFuzzer entry: any bytes as a scenario file of the watch program, parsed as the program
// does and played step by step in this process. A malformed step must be refused with a
// message, never crash; whatever a step does must leave the extension able to go on.
#include "ScenarioRunner.h"

#include "dispatch/Dispatch.h"
#include "foundation/Console.h"
#include "foundation/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <unistd.h>

namespace {

// The report goes nowhere.
class NullBuffer final : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

void useFreshDataDirectory() {
    static const bool ready = [] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "kavelin-scenario-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        foundation::UserDefaults::setDataDirectory(pattern);
        foundation::UserDefaults::setStandardDomainName("com.kavelin.watchapp.watchkitextension");
        return true;
    }();
    (void)ready;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    useFreshDataDirectory();
    const auto scenario = nlohmann::json::parse(data, data + size, nullptr, false);
    if (scenario.is_discarded() || !scenario.is_array())
        return 0;

    static NullBuffer nowhere;
    static std::ostream out(&nowhere);
    {
        watchhost::ScenarioRunner runner(out);
        bool played = true;
        for (std::size_t i = 0; i < scenario.size() && played; ++i)
            played = !runner.apply(scenario[i], i + 1).has_value();
        if (played)
            runner.finish();
    }
    dispatch::drain();
    // The next input starts from an empty store, as --fresh does.
    auto& defaults = foundation::UserDefaults::standard();
    for (const auto& [key, value] : defaults.dictionaryRepresentation())
        (void)defaults.removeObject(key);
    foundation::UserDefaults::forgetWriteFailures();
    return 0;
}
