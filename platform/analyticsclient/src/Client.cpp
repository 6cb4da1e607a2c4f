#include "analyticsclient/Client.h"
#include "analyticsclient/ClientRecord.h"

#include "foundation/UUID.h"
#include "foundation/UserDefaults.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

namespace analyticsclient {

namespace {

constexpr std::size_t maxDeviceIdFileSize = 256;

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
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text(maxDeviceIdFileSize + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (!foundation::UUID::fromString(text))
        return std::nullopt;
    return text;
}

bool writeDeviceId(const std::filesystem::path& directory, const std::string& deviceId) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error)
        return false;
    // Temporary file, then rename: a reader never sees half an id.
    const auto file = directory / Client::deviceIdFileName;
    const auto temporary = directory / (std::string(Client::deviceIdFileName) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << deviceId << '\n';
        out.flush();
        if (!out)
            return false;
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace

nlohmann::ordered_json jsonFromValue(const foundation::Value& value) {
    using Type = foundation::Value::Type;
    switch (value.type()) {
    case Type::string:
        return *value.string();
    case Type::integer:
        return *value.exactInteger<std::int64_t>();
    case Type::unsignedInteger:
        return *value.exactInteger<std::uint64_t>();
    case Type::real:
        return *value.real();
    case Type::boolean:
        return *value.boolean();
    case Type::date:
        return millisecondsSince1970(*value.date());
    case Type::data:
        return base64(*value.data());
    case Type::array: {
        auto items = nlohmann::ordered_json::array();
        for (const auto& item : *value.array())
            items.push_back(jsonFromValue(item));
        return items;
    }
    case Type::dictionary: {
        auto entries = nlohmann::ordered_json::object();
        for (const auto& [key, item] : *value.dictionary())
            entries[key] = jsonFromValue(item);
        return entries;
    }
    }
    return nullptr;
}

Client::Client(Configuration configuration)
    : configuration_(std::move(configuration))
    , storageDirectory_(
          configuration_.storageDirectory.value_or(foundation::UserDefaults::dataDirectory() / "analytics"))
    , target_(configuration_.uploadTarget)
    , logger_(configuration_.loggerProvider)
    , lastFlush_(foundation::Date::now()) {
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
        if (!writeDeviceId(storageDirectory_, *deviceId_) && logger_)
            logger_->log(LogLevel::warn, "could not store the device id in " + storageDirectory_.string());
    }
}

Client::~Client() {
    close();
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
    auto properties = jsonFromValue(foundation::Value(std::move(eventProperties)));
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
                    // Through the float's shortest text, so 0.1f reads as 0.1 and not as its
                    // nearest double.
                    char text[64];
                    const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
                    double widened = value;
                    if (std::isfinite(value))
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
    queue_.push_back(std::move(event));
    if (std::cmp_greater_equal(queue_.size(), std::max(configuration_.flushQueueSize, 1)))
        flushLocked(now);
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
