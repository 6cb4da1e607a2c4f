#pragma once

#include "analyticsclient/Configuration.h"
#include "analyticsclient/Identify.h"

#include "foundation/Date.h"
#include "foundation/Value.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace analyticsclient {

namespace detail {
class Journal;
class UploadSchedule;
class Uploader;
} // namespace detail

// The product-analytics client: it stamps events and identifies with the user id, the device
// id and the time, queues them, and hands them to its upload target in batches of
// flushQueueSize events: when that many are queued, when the upload interval has passed, and
// when the client closes. Its pieces:
// - the upload schedule (batching and the interval timer; a lone event goes out one interval
//   later while the program runs);
// - the journal, which keeps queued events on disk until they are uploaded; a client starting
//   in the storage directory takes over the journals of processes that are gone and queues
//   their events first, so events survive a crash;
// - the uploader, which offers a refused batch again up to flushMaxRetries more times; a batch
//   still refused stays queued, in order, for the next upload;
// - the device id, one per storage directory.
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
    void takeOverJournals();
    void checkIntervalLocked(foundation::Date now);
    void startTimerLocked(foundation::Date now);
    void flushLocked(foundation::Date now);

    Configuration configuration_;
    std::filesystem::path storageDirectory_;
    std::shared_ptr<Logger> logger_;

    mutable std::mutex mutex_;
    std::deque<nlohmann::ordered_json> queue_;
    std::optional<std::string> userId_;
    std::optional<std::string> deviceId_;
    std::unique_ptr<detail::Journal> journal_;
    std::unique_ptr<detail::Uploader> uploader_;
    // Last: its timer's task uses the rest, and it is stopped before they go.
    std::unique_ptr<detail::UploadSchedule> schedule_;
};

// The JSON form of an event property: numbers, texts, Booleans, arrays and maps as they are;
// a date as milliseconds since 1970, data as base64 text. JSON has no form for a number that
// is not finite, and a document nested deeper than foundation::maximumJsonDepth could not be
// written safely: such a number or list or map is left out (of its map or list, or null at the
// top), and its place ("key", "key[2]"...) is added to leftOut when given.
nlohmann::ordered_json jsonFromValue(const foundation::Value& value, std::vector<std::string>* leftOut = nullptr);

} // namespace analyticsclient
