/*
 * Turns values into the JSON of uploaded events. jsonOf walks a foundation::Value recursively
 * while tracking a place name and the number of enclosing levels; numbers that are not finite and
 * lists or maps nested too deep are dropped and their places collected. jsonFromValue starts at
 * depth zero and puts both kinds of place into one list, while eventProperties starts at the
 * levels around properties in a batch and logs each kind separately. stampedEvent and
 * identifyOperations build the rest of an event.
 */
#include "EventJson.h"

#include "analyticsclient/Client.h"

#include "foundation/JSONNesting.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <type_traits>

namespace analyticsclient {

namespace detail {

std::int64_t millisecondsSince1970(foundation::Date date) {
    // The seconds are scaled and rounded to the nearest millisecond: 1.5 gives 1500, 0.0004 gives
    // 0.
    return static_cast<std::int64_t>(std::llround(date.timeIntervalSince1970() * 1000.0));
}

std::string jsonLine(const nlohmann::ordered_json& json) {
    // An indent of -1 keeps the whole document on one line, and with ASCII escaping off, non-ASCII
    // text is written as it is.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace detail

namespace {

std::string base64(const foundation::Data& bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Every started group of 3 bytes gives 4 characters: 5 bytes reserve (5+2)/3*4 = 8.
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
        // A last group of 2 bytes ends in one '=', a group of 1 byte in two.
        text += left > 1 ? alphabet[(chunk >> 6) & 63] : '=';
        text += left > 2 ? alphabet[chunk & 63] : '=';
    }
    return text;
}

struct Conversion {
    // Either list may be null or both may be the same list.
    std::vector<std::string>* leftOut;
    std::vector<std::string>* tooDeep;
};

// Levels around an event's properties in an uploaded batch: the batch, its list, the event.
constexpr std::size_t levelsAroundProperties = 3;

std::optional<nlohmann::ordered_json> jsonOf(const foundation::Value& value, const std::string& place,
                                             std::size_t depth, const Conversion& conversion) {
    using Type = foundation::Value::Type;
    const bool nests = value.type() == Type::array || value.type() == Type::dictionary;
    // depth counts the levels around the value; one that nests adds its own.
    if (nests && depth >= foundation::maximumJsonDepth) {
        if (conversion.tooDeep)
            conversion.tooDeep->push_back(place);
        return std::nullopt;
    }
    switch (value.type()) {
    case Type::string:
        return *value.string();
    case Type::integer:
        return *value.exactInteger<std::int64_t>();
    case Type::unsignedInteger:
        return *value.exactInteger<std::uint64_t>();
    case Type::real:
        if (!std::isfinite(*value.real())) {
            if (conversion.leftOut)
                conversion.leftOut->push_back(place);
            return std::nullopt;
        }
        return *value.real();
    case Type::boolean:
        return *value.boolean();
    case Type::date:
        return detail::millisecondsSince1970(*value.date());
    case Type::data:
        return base64(*value.data());
    case Type::array: {
        auto items = nlohmann::ordered_json::array();
        std::size_t index = 0;
        for (const auto& item : *value.array()) {
            // index counts dropped items too, so places keep their original positions: after item
            // 1 is left out, the next is still "[2]".
            if (auto converted = jsonOf(item, place + "[" + std::to_string(index) + "]", depth + 1, conversion))
                items.push_back(std::move(*converted));
            ++index;
        }
        return items;
    }
    case Type::dictionary: {
        auto entries = nlohmann::ordered_json::object();
        for (const auto& [key, item] : *value.dictionary())
            if (auto converted = jsonOf(item, place.empty() ? key : place + "." + key, depth + 1, conversion))
                entries[key] = std::move(*converted);
        return entries;
    }
    }
    // A type outside the cases above gives no value, and its place is listed nowhere.
    return std::nullopt;
}

} // namespace

nlohmann::ordered_json jsonFromValue(const foundation::Value& value, std::vector<std::string>* leftOut) {
    // A value dropped at the top becomes JSON null.
    return jsonOf(value, "", 0, {leftOut, leftOut}).value_or(nullptr);
}

namespace detail {

nlohmann::ordered_json stampedEvent(const std::string& eventType, const std::optional<std::string>& userId,
                                    const std::optional<std::string>& deviceId, foundation::Date now) {
    // ordered_json keeps insertion order, so the stamp comes first and the payload that enqueue
    // adds comes after the time.
    nlohmann::ordered_json event = {{"event_type", eventType}};
    if (userId)
        event["user_id"] = *userId;
    if (deviceId)
        event["device_id"] = *deviceId;
    event["time"] = millisecondsSince1970(now);
    return event;
}

nlohmann::ordered_json eventProperties(const std::string& eventType, foundation::Dictionary properties,
                                       Logger* logger) {
    std::vector<std::string> notFinite;
    std::vector<std::string> tooDeep;
    auto json = jsonOf(foundation::Value(std::move(properties)), "", levelsAroundProperties, {&notFinite, &tooDeep})
                    .value_or(nlohmann::ordered_json::object());
    if (logger) {
        for (const auto& place : notFinite)
            logger->log(LogLevel::warn,
                        "event \"" + eventType + "\": property " + place + " is not a finite number; left out");
        for (const auto& place : tooDeep)
            logger->log(LogLevel::warn, "event \"" + eventType + "\": property " + place + " is nested too deep to send; left out");
    }
    return json;
}

nlohmann::ordered_json identifyOperations(const Identify& identify, Logger* logger) {
    auto operations = nlohmann::ordered_json::object();
    for (const auto& entry : identify.entries()) {
        // operator[] creates the operation's map on first use, even when its only entry is then
        // left out, and a later entry for the same property overwrites the earlier one.
        auto& properties = operations[Identify::operationKey(entry.operation)];
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, float>) {
                    if (!std::isfinite(value)) {
                        if (logger)
                            logger->log(LogLevel::warn, "identify: " +
                                                            std::string(Identify::operationKey(entry.operation)) +
                                                            " " + entry.property + " is not a finite number; left out");
                        return;
                    }
                    // Through the float's shortest text, so 0.1f reads as 0.1 and not as its
                    // nearest double.
                    char text[64];
                    const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
                    double widened = value;
                    // from_chars leaves widened untouched if parsing fails, so the value then
                    // falls back to the plain widening.
                    std::from_chars(text, end, widened);
                    properties[entry.property] = widened;
                } else {
                    properties[entry.property] = value;
                }
            },
            entry.value);
    }
    return operations;
}

} // namespace detail
} // namespace analyticsclient
