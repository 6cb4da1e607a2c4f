#pragma once

#include "analyticsclient/Configuration.h"
#include "analyticsclient/Identify.h"

#include "foundation/Date.h"
#include "foundation/Value.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace analyticsclient {

// The product-analytics client: it stamps events and identifies with the user id, the device
// id and the time, queues them, and hands them to its upload target in batches of
// flushQueueSize events: when that many are queued, when the upload interval has passed, and
// when the client closes. There is no timer thread: the interval is checked on every call and
// on tick(), which a run loop calls now and then. Time comes from foundation::Date::now(), so
// a pinned foundation::Clock drives it in tests.
//
// A batch the target refuses is offered again up to flushMaxRetries more times; a batch still
// refused stays queued, in order, for the next upload, so nothing is dropped.
//
// Safe to call from several threads: one lock guards the queue and the ids, and uploads run
// under it on the calling thread.
class Client {
public:
    static constexpr const char* identifyEventType = "$identify";
    static constexpr const char* deviceIdFileName = "device_id";

    explicit Client(Configuration configuration);
    // Closes the client: what is queued is uploaded when flushEventsOnClose.
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void track(std::string eventType, foundation::Dictionary eventProperties = {});
    void identify(const Identify& identify);

    void setUserId(std::optional<std::string> userId);
    std::optional<std::string> userId() const;
    // Made once per storage directory and kept there, so it survives restarts.
    std::optional<std::string> deviceId() const;

    // Uploads everything queued now.
    void flush();
    // Uploads what is queued when the upload interval has run out.
    void tick();
    // Uploads what is queued when flushEventsOnClose. The client stays usable.
    void close();

    const Configuration& configuration() const { return configuration_; }
    const std::filesystem::path& storageDirectory() const { return storageDirectory_; }
    std::size_t queuedEventCount() const;

private:
    // Queues an event stamped now, after the interval check and before the size check.
    void enqueue(const std::string& eventType, const char* payloadKey, nlohmann::ordered_json payload);
    void checkIntervalLocked(foundation::Date now);
    void flushLocked(foundation::Date now);
    bool uploadWithRetries(const nlohmann::ordered_json& batch);
    nlohmann::ordered_json stampedEvent(const std::string& eventType, foundation::Date now) const;

    Configuration configuration_;
    std::filesystem::path storageDirectory_;
    std::shared_ptr<UploadTarget> target_;
    std::shared_ptr<Logger> logger_;

    mutable std::mutex mutex_;
    std::deque<nlohmann::ordered_json> queue_;
    std::optional<std::string> userId_;
    std::optional<std::string> deviceId_;
    foundation::Date lastFlush_;
};

// The JSON form of an event property: numbers, texts, Booleans, arrays and maps as they are;
// a date as milliseconds since 1970, data as base64 text.
nlohmann::ordered_json jsonFromValue(const foundation::Value& value);

} // namespace analyticsclient
