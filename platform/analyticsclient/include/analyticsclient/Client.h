#pragma once

#include "analyticsclient/Configuration.h"
#include "analyticsclient/Identify.h"

#include "foundation/Date.h"
#include "foundation/Files.h"
#include "foundation/Value.h"

#include <nlohmann/json.hpp>

namespace dispatch {
class Timer;
}

#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace analyticsclient {

// The product-analytics client: it stamps events and identifies with the user id, the device
// id and the time, queues them, and hands them to its upload target in batches of
// flushQueueSize events: when that many are queued, when the upload interval has passed, and
// when the client closes. The interval is a timer of the dispatch layer, started when an event
// is queued, so a lone event goes out one interval later while the program runs; it is also
// checked on every call and on tick(). Whether it has run out is judged by
// foundation::Date::now(), so a pinned foundation::Clock drives it in tests.
//
// Queued events are kept in a journal ("journal-PID-TOKEN.jsonl" in the storage directory)
// until they are uploaded. A client starting in that directory takes over the journals of
// processes that are gone and queues their events first, so events survive a crash.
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
    void scheduleTimerLocked(foundation::Date now);
    void timerFired();
    void replayJournals();
    void writeJournalLocked();
    void warnJournalLocked(const foundation::FileError& error);
    void flushLocked(foundation::Date now);
    void flushBatchesLocked();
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
    std::filesystem::path journal_;
    std::string journalToken_;
    bool journalWarned_ = false;
    std::unique_ptr<dispatch::Timer> timer_;
};

// The JSON form of an event property: numbers, texts, Booleans, arrays and maps as they are;
// a date as milliseconds since 1970, data as base64 text. JSON has no form for a number that
// is not finite: such a number is left out (of its map or list, or null at the top), and its
// place ("key", "key[2]"...) is added to leftOut when given.
nlohmann::ordered_json jsonFromValue(const foundation::Value& value, std::vector<std::string>* leftOut = nullptr);

} // namespace analyticsclient
