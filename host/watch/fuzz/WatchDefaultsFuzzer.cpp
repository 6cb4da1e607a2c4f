// libFuzzer entry: any bytes as the watch's whole user-defaults file, found on disk when the
// watch program starts. The extension launches on it, shows its screens and complications,
// takes a reading from the phone and one entered on the watch, and the program's end report
// reads the store back. A file that does not decode reads as empty (and is kept aside at the
// next write); any value of any type under any key reads as its documented "nothing", never
// a crash. Nothing is lost: after the run, every key the steps do not write holds what it held,
// and a stored list that did not decode, once replaced, is kept aside as it was.
#include "ScenarioRunner.h"
#include "WatchProgramFuzzing.h"

#include "watch/core/RecordCoding.h"
#include "watch/core/WatchValueStore.h"

#include "dispatch/Dispatch.h"
#include "foundation/Files.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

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

// The keys those steps may write.
const std::set<std::string> writtenKeys{watch::keys::watchOxygenSaturationsData,
                                        watch::keys::watchHeartRateData, watch::keys::lastMeasuredOxygenDate,
                                        watch::keys::idsOnesSentEvent};

// Whether value is a stored list that does not decode.
bool isUndecodableList(const std::string& key, const foundation::Value& value) {
    const auto* bytes = value.data();
    if (key == watch::keys::watchOxygenSaturationsData)
        return !bytes || !watch::decodeRecords<watch::OxygenSaturation>(*bytes);
    if (key == watch::keys::watchHeartRateData)
        return !bytes || !watch::decodeRecords<watch::HeartRate>(*bytes);
    return false;
}

std::optional<foundation::Value> decodedFile(const std::filesystem::path& path) {
    const auto file = foundation::readStoredFile(path, foundation::fileLimits::userDefaults);
    if (!file)
        return std::nullopt;
    auto decoded = foundation::decodePropertyList(
        std::span(reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()));
    return decoded.value;
}

// The one file of the folder whose name starts with prefix, decoded; anything else stops.
foundation::Value keptAside(const std::filesystem::path& folder, const std::string& prefix) {
    std::optional<foundation::Value> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.path().filename().string().starts_with(prefix))
            continue;
        if (kept)
            std::abort(); // kept aside twice
        kept = decodedFile(entry.path());
        if (!kept)
            std::abort();
    }
    if (!kept)
        std::abort(); // lost
    return *kept;
}

// What a value's bytes are as the file holds them.
foundation::Data bytesOf(const foundation::Value& value) {
    return foundation::encodePropertyList(value);
}

void checkNothingLost(const std::filesystem::path& folder, std::span<const std::uint8_t> input) {
    const auto path = foundation::UserDefaults::standard().filePath();
    const auto before = foundation::decodePropertyList(input);
    const auto after = decodedFile(path);
    if (!after || !after->dictionary())
        std::abort(); // the steps wrote the file
    if (!before || !before.value->dictionary())
        return; // a file that does not decode is kept aside whole, as the unit tests show
    const auto& stored = *after->dictionary();
    for (const auto& [key, value] : *before.value->dictionary()) {
        const auto now = stored.find(key);
        if (now != stored.end() && bytesOf(now->second) == bytesOf(value))
            continue;
        if (!writtenKeys.contains(key))
            std::abort(); // changed by steps that do not write it
        if (isUndecodableList(key, value) &&
            !(keptAside(folder, path.filename().string() + "." + key + ".unreadable-") ==
              foundation::Value(foundation::Dictionary{{key, value}})))
            std::abort(); // replaced, and not kept as it was
    }
}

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
    checkNothingLost(folder, {data, size});
    watchhostfuzz::startAfresh();
    return 0;
}
