#pragma once

#include "foundation/Date.h"
#include "foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace watch {

// One heart-rate reading, in beats per minute; identified by id alone, like OxygenSaturation.
struct HeartRate {
    static constexpr const char* idKey = "id";
    static constexpr const char* dateKey = "date";
    static constexpr const char* valueKey = "value";
    // The unit as the watch shows it, after the value and a blank.
    static constexpr const char* beatsPerMinute = "BPM";

    std::string id;
    foundation::Date date;
    std::uint16_t value = 0;

    // A record from a dictionary the phone sent: "id", "date" and "value" as for
    // OxygenSaturation; other keys are ignored.
    static std::optional<HeartRate> fromDictionary(const foundation::Dictionary& dictionary);

    foundation::Value encoded() const;
    static std::optional<HeartRate> decoded(const foundation::Value& value);

    // The value as the watch shows it: "72 BPM".
    std::string beatsPerMinuteText() const;

    bool operator==(const HeartRate& other) const { return id == other.id; }
};

} // namespace watch

template <> struct std::hash<watch::HeartRate> {
    std::size_t operator()(const watch::HeartRate& record) const noexcept {
        return std::hash<std::string>{}(record.id);
    }
};
