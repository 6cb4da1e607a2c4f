/*
 * Converts a heart-rate reading to and from the dictionary form used by the phone and the stored
 * list. It applies the shared rules for id, date and value, and adds no field of its own.
 */
#include "watch/core/HeartRate.h"

#include "ReadingFields.h"

namespace watch {

using foundation::Dictionary;
using foundation::Value;

std::optional<HeartRate> HeartRate::fromDictionary(const Dictionary& dictionary) {
    auto fields = detail::readingFields(dictionary, idKey, dateKey, valueKey);
    if (!fields)
        return std::nullopt;
    return HeartRate{std::move(fields->id), fields->date, fields->value};
}

Value HeartRate::encoded() const {
    return Value(detail::readingDictionary(*this));
}

std::optional<HeartRate> HeartRate::decoded(const Value& value) {
    return detail::decodedRecord<HeartRate>(value);
}

// The whole number comes first, then one space and the beatsPerMinute text.
std::string HeartRate::beatsPerMinuteText() const {
    return std::to_string(value) + " " + beatsPerMinute;
}

} // namespace watch
