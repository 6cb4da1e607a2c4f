// libFuzzer entry: any bytes as the watch's whole user-defaults file, found on disk when the
// watch program starts. The extension launches on it, shows its screens and complications,
// takes a reading from the phone and one entered on the watch, and the program's end report
// reads the store back. A file that does not decode reads as empty (and is kept aside at the
// next write); any value of any type under any key reads as its documented "nothing", never
// a crash.
#include "ScenarioRunner.h"
#include "WatchProgramFuzzing.h"

#include "dispatch/Dispatch.h"
#include "foundation/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace {

// What a day on the watch reads and changes of the store, in the program's scenario steps.
constexpr const char* steps = R"([
  {"step": "clock", "date": "2026-12-16T09:00:00Z", "timeZone": "UTC"},
  {"step": "complications", "active": [{"family": "graphicCorner", "identifier": "Oxygen_Saturation"},
                                       {"family": "graphicRectangular", "identifier": "Oxygen_Saturation_Gradient"}]},
  {"step": "session", "reachable": false},
  {"step": "launch"},
  {"step": "complicationRequest", "family": "graphicRectangular", "identifier": "Oxygen_Saturation_Gradient",
   "request": "currentEntry"},
  {"step": "complicationRequest", "family": "graphicCircular", "identifier": "Oxygen_Saturation",
   "request": "timeline", "after": "2026-12-16T08:00:00Z"},
  {"step": "userInfo", "data": {"addNewOxygen": {"id": "fuzz-oxygen", "date": {"$date": "2026-12-16T08:55:00Z"},
                                                 "value": 96, "calculatedValue": "normal"}}},
  {"step": "manualHeartRate", "value": 64}
])";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& folder = watchhostfuzz::useWatchDataDirectory();
    static const auto scenario = nlohmann::json::parse(steps);

    fuzzsupport::placeFile(foundation::UserDefaults::standard().filePath(), {data, size});
    {
        watchhost::ScenarioRunner runner(watchhostfuzz::nowhere());
        for (std::size_t i = 0; i < scenario.size(); ++i)
            if (runner.apply(scenario[i], i + 1))
                std::abort(); // the steps are the harness's own
        runner.finish();
    }
    dispatch::drain();
    fuzzsupport::emptyFolder(folder);
    foundation::UserDefaults::forgetWriteFailures();
    return 0;
}
