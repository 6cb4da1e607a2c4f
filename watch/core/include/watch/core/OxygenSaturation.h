#pragma once

#include "foundation/Date.h"
#include "foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace watch {

// The class of a blood-oxygen reading that the phone computed; texts compare exactly.
enum class OxygenSaturationLevel { normal, low, extreme, none };

// The level a calculatedValue text names, or nothing for any other text.
std::optional<OxygenSaturationLevel> oxygenSaturationLevel(const std::string& from);
// The text that names a level: "normal", "low", "extreme" or "none".
const char* rawValue(OxygenSaturationLevel level);

// One blood-oxygen reading. Records are identified by id alone: equality and hashing ignore
// the date, the value and the class, so a list of records compares by its ids in order.
struct OxygenSaturation {
    static constexpr const char* idKey = "id";
    static constexpr const char* dateKey = "date";
    static constexpr const char* valueKey = "value";
    static constexpr const char* calculatedValueKey = "calculatedValue";
    // What the watch writes as the class of readings made on the watch.
    static constexpr const char* noCalculatedValue = "none";

    std::string id;
    foundation::Date date;
    std::uint16_t value = 0;
    std::string calculatedValue;

    // A record from a dictionary the phone sent: "id" text, "date" date object, "value" a whole
    // number 0-65535 and "calculatedValue" text, all required; nothing when one is missing or
    // of another type.
    static std::optional<OxygenSaturation> fromDictionary(const foundation::Dictionary& dictionary);

    // The coded form kept in the stored lists, and back; decoding wants every key with a value
    // of its type.
    foundation::Value encoded() const;
    static std::optional<OxygenSaturation> decoded(const foundation::Value& value);

    // The value as a person is shown it, on screens and in notifications: "91%".
    std::string percentText() const;

    bool operator==(const OxygenSaturation& other) const { return id == other.id; }
};

} // namespace watch

template <> struct std::hash<watch::OxygenSaturation> {
    std::size_t operator()(const watch::OxygenSaturation& record) const noexcept {
        return std::hash<std::string>{}(record.id);
    }
};
