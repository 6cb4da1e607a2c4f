#include "analyticsclient/Client.h"
#include "analyticsclient/ClientRecord.h"

#include "dispatch/Timer.h"
#include "foundation/Files.h"
#include "foundation/UUID.h"
#include "foundation/UserDefaults.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <set>
#include <unistd.h>
#include <iterator>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

namespace analyticsclient {

namespace {

constexpr std::size_t maxDeviceIdFileSize = 256;
// Far more events than a client queues between uploads; a larger journal is not ours.
constexpr std::size_t maxJournalFileSize = std::size_t{64} << 20;

std::int64_t millisecondsSince1970(foundation::Date date) {
    return static_cast<std::int64_t>(std::llround(date.timeIntervalSince1970() * 1000.0));
}

std::string base64(const foundation::Data& bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t chunk = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (left > 1)
            chunk |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (left > 2)
            chunk |= bytes[i + 2];
        text += alphabet[(chunk >> 18) & 63];
        text += alphabet[(chunk >> 12) & 63];
        text += left > 1 ? alphabet[(chunk >> 6) & 63] : '=';
        text += left > 2 ? alphabet[chunk & 63] : '=';
    }
    return text;
}

// The id stored by an earlier run, when the file holds one; anything else is replaced.
std::optional<std::string> readDeviceId(const std::filesystem::path& file) {
    auto read = foundation::readStoredFile(file, maxDeviceIdFileSize);
    if (!read)
        return std::nullopt;
    auto* text = &read.bytes;
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r'))
        text->pop_back();
    if (!foundation::UUID::fromString(*text))
        return std::nullopt;
    return std::move(*text);
}

} // namespace

namespace {

std::optional<nlohmann::ordered_json> jsonOf(const foundation::Value& value, const std::string& place,
                                             std::vector<std::string>* leftOut) {
    using Type = foundation::Value::Type;
    switch (value.type()) {
    case Type::string:
        return *value.string();
    case Type::integer:
        return *value.exactInteger<std::int64_t>();
    case Type::unsignedInteger:
        return *value.exactInteger<std::uint64_t>();
    case Type::real:
        if (!std::isfinite(*value.real())) {
            if (leftOut)
                leftOut->push_back(place);
            return std::nullopt;
        }
        return *value.real();
    case Type::boolean:
        return *value.boolean();
    case Type::date:
        return millisecondsSince1970(*value.date());
    case Type::data:
        return base64(*value.data());
    case Type::array: {
        auto items = nlohmann::ordered_json::array();
        std::size_t index = 0;
        for (const auto& item : *value.array()) {
            if (auto converted = jsonOf(item, place + "[" + std::to_string(index) + "]", leftOut))
                items.push_back(std::move(*converted));
            ++index;
        }
        return items;
    }
    case Type::dictionary: {
        auto entries = nlohmann::ordered_json::object();
        for (const auto& [key, item] : *value.dictionary())
            if (auto converted = jsonOf(item, place.empty() ? key : place + "." + key, leftOut))
                entries[key] = std::move(*converted);
        return entries;
    }
    }
    return std::nullopt;
}

constexpr std::string_view journalPrefix = "journal-";
constexpr std::string_view journalSuffix = ".jsonl";

// Tokens of this process's live clients, so that a journal of this process id that none of
// them owns (left by an earlier process that had the same id) is taken over too.
struct LiveJournals {
    std::mutex mutex;
    std::set<std::string> tokens;
};

LiveJournals& liveJournals() {
    static auto& instance = *new LiveJournals;
    return instance;
}

struct JournalName {
    long processId = 0;
    std::string token;
};

std::optional<JournalName> parseJournalName(const std::string& name) {
    if (!name.starts_with(journalPrefix) || !name.ends_with(journalSuffix))
        return std::nullopt;
    const std::string middle =
        name.substr(journalPrefix.size(), name.size() - journalPrefix.size() - journalSuffix.size());
    JournalName parsed;
    const auto [next, error] = std::from_chars(middle.data(), middle.data() + middle.size(), parsed.processId);
    if (error != std::errc() || next == middle.data() + middle.size() || *next != '-')
        return std::nullopt;
    parsed.token = std::string(next + 1, middle.data() + middle.size());
    if (parsed.token.empty())
        return std::nullopt;
    return parsed;
}

std::string newJournalToken() {
    return foundation::UUID().uuidString().substr(0, 8);
}

std::filesystem::path journalPath(const std::filesystem::path& directory, const std::string& token) {
    return directory / (std::string(journalPrefix) + std::to_string(::getpid()) + "-" + token +
                        std::string(journalSuffix));
}

} // namespace

nlohmann::ordered_json jsonFromValue(const foundation::Value& value, std::vector<std::string>* leftOut) {
    return jsonOf(value, "", leftOut).value_or(nullptr);
}

Client::Client(Configuration configuration)
    : configuration_(std::move(configuration))
    , storageDirectory_(
          configuration_.storageDirectory.value_or(foundation::UserDefaults::dataDirectory() / "analytics"))
    , target_(configuration_.uploadTarget)
    , logger_(configuration_.loggerProvider)
    , lastFlush_(foundation::Date::now())
    , journalToken_(newJournalToken())
    , timer_(std::make_unique<dispatch::Timer>(dispatch::globalQueue(dispatch::QoS::utility))) {
    journal_ = journalPath(storageDirectory_, journalToken_);
    if (!target_)
        target_ = std::make_shared<OutboxUploadTarget>(storageDirectory_ / OutboxUploadTarget::fileName);
    if (logger_)
        logger_->setLogLevel(configuration_.logLevel);

    // Clients of one process that share a directory must agree on the id.
    static auto& deviceIdMutex = *new std::mutex;
    std::lock_guard lock(deviceIdMutex);
    deviceId_ = readDeviceId(storageDirectory_ / deviceIdFileName);
    if (!deviceId_) {
        deviceId_ = foundation::UUID().uuidString();
        if (auto error = foundation::writeFileAtomically(storageDirectory_ / deviceIdFileName, *deviceId_ + "\n");
            error && logger_)
            logger_->log(LogLevel::warn, "could not store the device id: " + error->description());
    }
    replayJournals();
}

Client::~Client() {
    timer_->cancel();
    close();
    std::lock_guard lock(liveJournals().mutex);
    liveJournals().tokens.erase(journalToken_);
}

// Takes over the journals of processes that are gone: each is claimed by renaming it to a name
// of this process (so two starting clients never both take one), its events are queued, the
// whole queue is written to this client's journal, and only then the claimed file goes.
void Client::replayJournals() {
    std::vector<std::filesystem::path> stale;
    {
        auto& live = liveJournals();
        std::lock_guard lock(live.mutex);
        std::error_code error;
        for (std::filesystem::directory_iterator it(storageDirectory_, error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            auto parsed = parseJournalName(name);
            if (!parsed)
                continue;
            const bool ours = parsed->processId == ::getpid();
            if ((ours && live.tokens.contains(parsed->token)) || (!ours && foundation::processIsAlive(parsed->processId)))
                continue;
            stale.push_back(it->path());
        }
        live.tokens.insert(journalToken_);
        foundation::removeStaleTemporaryFiles(storageDirectory_, std::string(journalPrefix));
    }
    std::sort(stale.begin(), stale.end());
    std::vector<std::filesystem::path> claimed;
    std::lock_guard lock(mutex_);
    for (const auto& path : stale) {
        const auto claim = journalPath(storageDirectory_, newJournalToken() + "-claimed");
        if (::rename(path.c_str(), claim.c_str()) != 0)
            continue; // another client took it first
        claimed.push_back(claim);
        const auto text = foundation::readStoredFile(claim, maxJournalFileSize).bytes;
        std::size_t start = 0;
        while (start < text.size()) {
            auto end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            // A line a crash cut short does not parse and is skipped.
            auto event = nlohmann::ordered_json::parse(text.begin() + static_cast<std::ptrdiff_t>(start),
                                                       text.begin() + static_cast<std::ptrdiff_t>(end), nullptr,
                                                       false);
            if (event.is_object() && event.contains("event_type"))
                queue_.push_back(std::move(event));
            start = end + 1;
        }
    }
    if (claimed.empty())
        return;
    if (logger_)
        logger_->log(LogLevel::log, std::to_string(queue_.size()) + " events of an earlier run queued again");
    writeJournalLocked();
    for (const auto& path : claimed)
        ::unlink(path.c_str());
    scheduleTimerLocked(foundation::Date::now());
}

// The journal holds exactly what is queued; an empty queue leaves no file.
void Client::writeJournalLocked() {
    if (queue_.empty()) {
        ::unlink(journal_.c_str());
        return;
    }
    std::string text;
    for (const auto& event : queue_)
        text += event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (auto error = foundation::writeFileAtomically(journal_, text))
        warnJournalLocked(*error);
}

// Once per client: a journal that cannot be written fails again with every event.
void Client::warnJournalLocked(const foundation::FileError& error) {
    if (journalWarned_ || !logger_)
        return;
    journalWarned_ = true;
    logger_->log(LogLevel::warn, "could not keep queued events: " + error.description());
}

void Client::scheduleTimerLocked(foundation::Date now) {
    if (configuration_.flushIntervalMillis <= 0 || queue_.empty() || timer_->isScheduled())
        return;
    // What is left of the interval by the process clock; a whole interval when the clock is
    // pinned or went back.
    const double elapsed = now < lastFlush_ ? 0 : now.timeIntervalSince(lastFlush_) * 1000.0;
    const double left = std::max(1.0, configuration_.flushIntervalMillis - elapsed);
    timer_->schedule(std::chrono::milliseconds(static_cast<std::int64_t>(std::ceil(left))), [this] { timerFired(); });
}

void Client::timerFired() {
    const auto now = foundation::Date::now();
    std::lock_guard lock(mutex_);
    checkIntervalLocked(now);
    scheduleTimerLocked(now);
}

nlohmann::ordered_json Client::stampedEvent(const std::string& eventType, foundation::Date now) const {
    nlohmann::ordered_json event = {{"event_type", eventType}};
    if (userId_)
        event["user_id"] = *userId_;
    if (deviceId_)
        event["device_id"] = *deviceId_;
    event["time"] = millisecondsSince1970(now);
    return event;
}

void Client::track(std::string eventType, foundation::Dictionary eventProperties) {
    std::vector<std::string> leftOut;
    auto properties = jsonFromValue(foundation::Value(std::move(eventProperties)), &leftOut);
    if (logger_)
        for (const auto& place : leftOut)
            logger_->log(LogLevel::warn, "event \"" + eventType + "\": property " + place +
                                             " is not a finite number; left out");
    if (detail::isClientRecording())
        detail::recordClientCall("track " + eventType + " " +
                                 properties.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    enqueue(eventType, "event_properties", std::move(properties));
}

void Client::identify(const Identify& identify) {
    auto operations = nlohmann::ordered_json::object();
    for (const auto& entry : identify.entries()) {
        auto& properties = operations[Identify::operationKey(entry.operation)];
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, float>) {
                    if (!std::isfinite(value)) {
                        if (logger_)
                            logger_->log(LogLevel::warn, "identify: " + std::string(Identify::operationKey(entry.operation)) +
                                                             " " + entry.property + " is not a finite number; left out");
                        return;
                    }
                    // Through the float's shortest text, so 0.1f reads as 0.1 and not as its
                    // nearest double.
                    char text[64];
                    const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
                    double widened = value;
                    std::from_chars(text, end, widened);
                    properties[entry.property] = widened;
                } else {
                    properties[entry.property] = value;
                }
            },
            entry.value);
    }
    enqueue(identifyEventType, "user_properties", std::move(operations));
}

void Client::enqueue(const std::string& eventType, const char* payloadKey, nlohmann::ordered_json payload) {
    if (configuration_.optOut)
        return;
    const auto now = foundation::Date::now();
    std::lock_guard lock(mutex_);
    checkIntervalLocked(now);
    auto event = stampedEvent(eventType, now);
    event[payloadKey] = std::move(payload);
    const std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    queue_.push_back(std::move(event));
    if (std::cmp_greater_equal(queue_.size(), std::max(configuration_.flushQueueSize, 1))) {
        flushLocked(now);
    } else if (auto error = foundation::appendLine(journal_, line)) {
        warnJournalLocked(*error);
    }
    scheduleTimerLocked(now);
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

// Plays the part of a repeating timer: once the interval has run out since the last upload,
// what is queued goes, and the next interval starts. It runs before a new event is queued,
// so an event arriving after a quiet spell waits for the next interval like the others.
void Client::checkIntervalLocked(foundation::Date now) {
    if (configuration_.flushIntervalMillis <= 0)
        return;
    // A clock set back (by hand, or a pinned clock moved back) would hold timed uploads back for
    // as long as it went back; the interval starts again from the new time instead.
    if (now < lastFlush_) {
        lastFlush_ = now;
        return;
    }
    if (now.timeIntervalSince(lastFlush_) * 1000.0 < configuration_.flushIntervalMillis)
        return;
    if (queue_.empty()) {
        lastFlush_ = now;
        return;
    }
    flushLocked(now);
}

void Client::flushLocked(foundation::Date now) {
    lastFlush_ = now;
    const std::size_t queued = queue_.size();
    flushBatchesLocked();
    if (queued > 0)
        writeJournalLocked();
}

void Client::flushBatchesLocked() {
    const auto batchSize = static_cast<std::size_t>(std::max(configuration_.flushQueueSize, 1));
    while (!queue_.empty()) {
        const auto count = std::min(batchSize, queue_.size());
        nlohmann::ordered_json batch = {{"api_key", configuration_.apiKey},
                                        {"events", nlohmann::ordered_json::array()}};
        auto& events = batch["events"];
        for (std::size_t i = 0; i < count; ++i)
            events.push_back(queue_[i]);
        if (!uploadWithRetries(batch)) {
            if (logger_)
                logger_->log(LogLevel::error, "upload failed; " + std::to_string(queue_.size()) +
                                                  " events kept for the next upload");
            return;
        }
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
    }
}

bool Client::uploadWithRetries(const nlohmann::ordered_json& batch) {
    const int retries = std::max(configuration_.flushMaxRetries, 0);
    for (int attempt = 0; attempt <= retries; ++attempt) {
        bool taken = false;
        try {
            taken = target_->upload(batch);
        } catch (const std::exception& error) {
            if (logger_)
                logger_->log(LogLevel::warn, std::string("upload target failed: ") + error.what());
        }
        if (taken)
            return true;
        if (logger_ && attempt < retries)
            logger_->log(LogLevel::warn, "upload refused, retry " + std::to_string(attempt + 1) + " of " +
                                             std::to_string(retries));
    }
    return false;
}

} // namespace analyticsclient
