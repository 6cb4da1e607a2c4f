#pragma once

#include "analyticsclient/Logger.h"
#include "analyticsclient/UploadTarget.h"

#include "foundation/Value.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace analyticsclient {

enum class ServerZone { US, EU };

// What the client captures by itself. Only session tracking has a meaning for a watch
// extension; the others are kept so a configuration says what its owner asked for.
enum class Autocapture : unsigned {
    none = 0,
    sessions = 1u << 0,
    appLifecycles = 1u << 1,
    screenViews = 1u << 2,
    elementInteractions = 1u << 3,
    networkTracking = 1u << 4,
};

constexpr Autocapture operator|(Autocapture a, Autocapture b) {
    return static_cast<Autocapture>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool contains(Autocapture set, Autocapture option) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(option)) != 0;
}

// Device and platform fields the client would otherwise attach to each event.
struct TrackingOptions {
    std::set<std::string> disabledFields;
};

// Capture of the host's network requests; this platform has none to capture.
struct NetworkTrackingOptions {
    std::set<std::string> ignoredHosts;
};

// Capture of taps on interface elements; this platform has none to capture.
struct InteractionsOptions {
    bool rageClick = false;
    bool deadClick = false;
};

// Called after an event has been handed to the upload target, with the event, a status code
// and a message.
using EventCallback =
    std::function<void(const foundation::Dictionary& event, int code, const std::string& message)>;

// Every setting of the client, in the service client's order. The client acts on the API key,
// the batch size and upload interval, the retry count, flush-on-close, opt-out, the log level
// and logger, and on the three settings of this platform at the end; the others are kept as
// given, since this client has no sessions, server or remote configuration to apply them to.
struct Configuration {
    static constexpr const char* defaultInstanceName = "$default_instance";

    std::string apiKey;
    // Events collected before an upload starts on its own; also the size of one batch.
    int flushQueueSize = 30;
    int flushIntervalMillis = 30000;
    std::string instanceName = defaultInstanceName;
    bool optOut = false;
    // Storage of queued events and of identifies; absent means the client's own (in memory).
    std::optional<std::filesystem::path> storageProvider;
    std::optional<std::filesystem::path> identifyStorageProvider;
    LogLevel logLevel = LogLevel::warn;
    std::shared_ptr<Logger> loggerProvider = std::make_shared<ConsoleLogger>(LogLevel::off);
    std::optional<int> minIdLength;
    std::optional<std::string> partnerId;
    EventCallback callback;
    int flushMaxRetries = 6;
    bool useBatch = false;
    ServerZone serverZone = ServerZone::US;
    std::optional<std::string> serverUrl;
    std::optional<foundation::Dictionary> plan;
    std::optional<foundation::Dictionary> ingestionMetadata;
    TrackingOptions trackingOptions;
    bool enableCoppaControl = false;
    bool flushEventsOnClose = true;
    int minTimeBetweenSessionsMillis = 300000;
    Autocapture autocapture = Autocapture::sessions;
    int identifyBatchIntervalMillis = 30000;
    int maxQueuedEventCount = -1;
    bool migrateLegacyData = true;
    std::optional<bool> offline = false;
    NetworkTrackingOptions networkTrackingOptions;
    bool enableAutoCaptureRemoteConfig = true;
    InteractionsOptions interactionsOptions;

    // Settings of this platform. The storage directory holds the device id and the outbox;
    // absent means the folder "analytics" in foundation::UserDefaults::dataDirectory(). The
    // upload target receives each batch; absent means an OutboxUploadTarget in that folder.
    std::optional<std::filesystem::path> storageDirectory;
    std::shared_ptr<UploadTarget> uploadTarget;
};

} // namespace analyticsclient
