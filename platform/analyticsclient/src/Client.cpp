/*
 * Implements the client: the constructor ties a journal, an uploader and an upload schedule to one
 * storage directory, loads the device id and takes over the journals of processes that are gone.
 * track and identify turn their input into JSON before taking the lock, then pass through enqueue,
 * which stamps the event under the mutex and either uploads at once or appends it to the journal.
 * flushLocked hands the queue to the uploader, tells the journal how many events went and rewrites
 * it with the rest. The schedule's timer task takes the same mutex and arms the timer again after
 * each check.
 */
#include "analyticsclient/Client.h"
#include "analyticsclient/ClientRecord.h"

#include "DeviceId.h"
#include "EventJson.h"
#include "Journal.h"
#include "UploadSchedule.h"
#include "Uploader.h"

#include "foundation/UserDefaults.h"

#include <algorithm>
#include <utility>

namespace analyticsclient {

Client::Client(Configuration configuration)
    : configuration_(std::move(configuration))
    , storageDirectory_(
          configuration_.storageDirectory.value_or(foundation::UserDefaults::dataDirectory() / "analytics"))
    , logger_(configuration_.loggerProvider) {
    // The logger may be null, so every use of logger_ checks it first; the configured level
    // replaces the logger's own.
    if (logger_)
        logger_->setLogLevel(configuration_.logLevel);
    auto target = configuration_.uploadTarget;
    if (!target)
        target = std::make_shared<OutboxUploadTarget>(storageDirectory_ / OutboxUploadTarget::fileName);
    // A batch size of zero or below is raised to 1, so a batch always holds at least one event.
    const auto batchSize = static_cast<std::size_t>(std::max(configuration_.flushQueueSize, 1));
    journal_ = std::make_unique<detail::Journal>(storageDirectory_, logger_);
    uploader_ = std::make_unique<detail::Uploader>(std::move(target), configuration_.apiKey, batchSize,
                                                   configuration_.flushMaxRetries, logger_);
    schedule_ = std::make_unique<detail::UploadSchedule>(batchSize, configuration_.flushIntervalMillis,
                                                         foundation::Date::now());
    // Loaded before the journals are taken over and before the timer starts.
    deviceId_ = detail::loadOrMakeDeviceId(storageDirectory_, deviceIdFileName, logger_.get());
    takeOverJournals();
}

Client::~Client() {
    // The timer's task captures this and takes mutex_, so it is stopped before close and before
    // the members go.
    schedule_->stopTimer();
    close();
}

// The events of processes that are gone are queued first and written to this client's journal
// before their files go, so a crash in between loses nothing; files whose events cannot be
// written stay for the next run.
void Client::takeOverJournals() {
    // Read before the lock is taken; only the move into the queue and the rewrite happen under it.
    auto events = journal_->takeOver();
    std::lock_guard lock(mutex_);
    std::move(events.begin(), events.end(), std::back_inserter(queue_));
    if (!journal_->rewrite(queue_) && logger_ && journal_->keptInClaimedFiles() > 0)
        logger_->log(LogLevel::warn, std::to_string(journal_->keptInClaimedFiles()) +
                                         " events of an earlier run stay in its journal for the next run");
    // Started only once the taken-over events are queued, so the timer sees whether there is
    // anything to upload.
    startTimerLocked(foundation::Date::now());
}

void Client::startTimerLocked(foundation::Date now) {
    // The task runs apart from any caller, takes the lock itself, and arms the next timer with the
    // queue's state after its check.
    schedule_->startTimer(now, queue_.empty(), [this] {
        const auto now = foundation::Date::now();
        std::lock_guard lock(mutex_);
        checkIntervalLocked(now);
        startTimerLocked(now);
    });
}

void Client::track(std::string eventType, foundation::Dictionary eventProperties) {
    auto properties = detail::eventProperties(eventType, std::move(eventProperties), logger_.get());
    // The line is built only while recording is on.
    if (detail::isClientRecording())
        detail::recordClientCall("track " + eventType + " " + detail::jsonLine(properties));
    enqueue(eventType, "event_properties", std::move(properties));
}

void Client::identify(const Identify& identify) {
    enqueue(identifyEventType, "user_properties", detail::identifyOperations(identify, logger_.get()));
}

void Client::enqueue(const std::string& eventType, const char* payloadKey, nlohmann::ordered_json payload) {
    // An opted-out client drops the event before it is stamped or journaled.
    if (configuration_.optOut)
        return;
    const auto now = foundation::Date::now();
    std::lock_guard lock(mutex_);
    // A queue that waited past its interval goes out before the new event joins it, so the new
    // event starts the next interval.
    checkIntervalLocked(now);
    auto event = detail::stampedEvent(eventType, userId_, deviceId_, now);
    event[payloadKey] = std::move(payload);
    queue_.push_back(std::move(event));
    // A full batch is uploaded and the journal rewritten from the queue, so the new event needs no
    // separate append.
    if (schedule_->batchFull(queue_.size()))
        flushLocked(now);
    else
        journal_->append(queue_.back());
    startTimerLocked(now);
}

void Client::setUserId(std::optional<std::string> userId) {
    detail::recordClientCall("user id " + userId.value_or("(none)"));
    std::lock_guard lock(mutex_);
    userId_ = std::move(userId);
}

std::optional<std::string> Client::userId() const {
    std::lock_guard lock(mutex_);
    return userId_;
}

std::optional<std::string> Client::deviceId() const {
    std::lock_guard lock(mutex_);
    return deviceId_;
}

std::size_t Client::queuedEventCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void Client::flush() {
    const auto now = foundation::Date::now();
    std::lock_guard lock(mutex_);
    flushLocked(now);
}

void Client::tick() {
    const auto now = foundation::Date::now();
    std::lock_guard lock(mutex_);
    checkIntervalLocked(now);
}

void Client::close() {
    if (configuration_.flushEventsOnClose)
        flush();
}

// Runs before a new event is queued, so an event arriving after a quiet spell waits for the
// next interval like the others.
void Client::checkIntervalLocked(foundation::Date now) {
    if (schedule_->due(now, queue_.empty()))
        flushLocked(now);
}

// What the target refused stays queued and in the journal; the message says whether it is
// on disk for the next upload or only in memory.
void Client::flushLocked(foundation::Date now) {
    // The interval restarts on every flush, even one with nothing queued.
    schedule_->uploaded(now);
    if (queue_.empty())
        return;
    const auto queued = queue_.size();
    const bool allWent = uploader_->upload(queue_);
    // The uploader removes what went from the front of the queue: with 10 queued and 4 left, the
    // journal is told 6 went and then rewritten with the 4.
    journal_->uploaded(queued - queue_.size());
    const bool kept = journal_->rewrite(queue_);
    // The journal is brought up to date before this early return, so a missing logger changes
    // nothing but the message.
    if (allWent || !logger_)
        return;
    if (kept) {
        logger_->log(LogLevel::error,
                     "upload failed; " + std::to_string(queue_.size()) + " events kept for the next upload");
        return;
    }
    // Those still in an earlier run's journal are not lost: the next run takes them over.
    const auto earlier = journal_->keptInClaimedFiles();
    // Example: 5 events remain and 2 of them are still in an earlier run's file, so 3 are held
    // only in memory.
    const auto lost = queue_.size() - earlier;
    std::string message = "upload failed";
    if (lost > 0)
        message +=
            "; " + std::to_string(lost) + " events could not be kept and are lost when the program ends";
    if (earlier > 0)
        message +=
            "; " + std::to_string(earlier) + " events stay in an earlier run's journal for the next run";
    logger_->log(LogLevel::error, message);
}

} // namespace analyticsclient
