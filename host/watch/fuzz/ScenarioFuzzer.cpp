// libFuzzer entry: any bytes as a scenario file of the watch program, parsed as the program
// does and played step by step in this process. A malformed step must be refused with a
// message, never crash; whatever a step does must leave the extension able to go on.
#include "ScenarioRunner.h"
#include "ScenarioValue.h"
#include "WatchProgramFuzzing.h"

#include "dispatch/Dispatch.h"
#include "foundation/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    watchhostfuzz::useWatchDataDirectory();
    nlohmann::json scenario;
    try {
        scenario = watchhost::parseScenario(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const nlohmann::json::exception&) {
        return 0; // refused as the program refuses it
    }
    if (!scenario.is_array())
        return 0;

    {
        watchhost::ScenarioRunner runner(watchhostfuzz::nowhere());
        bool played = true;
        for (std::size_t i = 0; i < scenario.size() && played; ++i)
            played = !runner.apply(scenario[i], i + 1).has_value();
        if (played)
            runner.finish();
    }
    dispatch::drain();
    // The next input starts from an empty store, as --fresh does, and from a watch of its own.
    auto& defaults = foundation::UserDefaults::standard();
    for (const auto& [key, value] : defaults.dictionaryRepresentation())
        (void)defaults.removeObject(key);
    dispatch::drain();
    watchhostfuzz::startAfresh();
    return 0;
}
