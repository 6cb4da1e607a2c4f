// libFuzzer entry: any bytes as the stored device id ("device_id" in the analytics folder),
// read by every client that starts there. The id a client uses is always a UUID, every event
// carries it, and a client starting later in the same folder uses the same one.
#include "AnalyticsFuzzing.h"
#include "FuzzSupport.h"

#include "foundation/UUID.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// Keeps the device id of each event it is handed.
class Recorder final : public analyticsclient::UploadTarget {
public:
    bool upload(const nlohmann::ordered_json& batch) override {
        for (const auto& event : batch.at("events"))
            ids.push_back(event.value("device_id", std::string()));
        return true;
    }
    std::vector<std::string> ids;
};

std::string startAndTrack(const std::filesystem::path& folder) {
    auto recorder = std::make_shared<Recorder>();
    auto configuration = analyticsfuzz::configuration(folder);
    configuration.uploadTarget = recorder;
    std::string id;
    {
        analyticsclient::Client client(std::move(configuration));
        id = client.deviceId().value_or("");
        if (!foundation::UUID::fromString(id))
            std::abort();
        client.track("fuzz");
    }
    if (recorder->ids != std::vector<std::string>{id})
        std::abort();
    return id;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto folder = fuzzsupport::scratchFolder("analytics");
    fuzzsupport::placeFile(folder / analyticsclient::Client::deviceIdFileName, {data, size});
    if (startAndTrack(folder) != startAndTrack(folder))
        std::abort();
    fuzzsupport::emptyFolder(folder);
    return 0;
}
