/*
 * Maps blood-oxygen levels to and from their text names and converts a blood-oxygen reading to and
 * from a dictionary. The dictionary holds the shared id, date and value fields plus a
 * calculatedValue text. decoded accepts only a dictionary value and then applies fromDictionary,
 * so stored records and those from the phone read alike.
 */
#include "watch/core/OxygenSaturation.h"

#include "ReadingFields.h"

namespace watch {

using foundation::Dictionary;
using foundation::Value;

const char* rawValue(OxygenSaturationLevel level) {
    switch (level) {
    case OxygenSaturationLevel::normal:
        return "normal";
    case OxygenSaturationLevel::low:
        return "low";
    case OxygenSaturationLevel::extreme:
        return "extreme";
    case OxygenSaturationLevel::none:
        return "none";
    }
    // Reached only for a value outside the four named levels; it reads as "none".
    return "none";
}

// The match is exact, so "low" gives low while "Low" gives nothing.
std::optional<OxygenSaturationLevel> oxygenSaturationLevel(const std::string& from) {
    for (auto level : {OxygenSaturationLevel::normal, OxygenSaturationLevel::low,
                       OxygenSaturationLevel::extreme, OxygenSaturationLevel::none})
        if (from == rawValue(level))
            return level;
    return std::nullopt;
}

// Dictionaries from the phone and decoded stored records follow the same rules: every key
// present with a value of its type, "value" a whole number that fits 16 bits unsigned.
std::optional<OxygenSaturation> OxygenSaturation::fromDictionary(const Dictionary& dictionary) {
    auto fields = detail::readingFields(dictionary, idKey, dateKey, valueKey);
    if (!fields)
        return std::nullopt;
    // Without calculatedValue as text the whole reading is rejected, even when the shared fields
    // read.
    const Value* calculatedValue = detail::entry(dictionary, calculatedValueKey);
    if (!calculatedValue || !calculatedValue->string())
        return std::nullopt;
    return OxygenSaturation{std::move(fields->id), fields->date, fields->value, *calculatedValue->string()};
}

Value OxygenSaturation::encoded() const {
    Dictionary dictionary = detail::readingDictionary(*this);
    dictionary[calculatedValueKey] = Value(calculatedValue);
    return Value(std::move(dictionary));
}

std::optional<OxygenSaturation> OxygenSaturation::decoded(const Value& value) {
    return detail::decodedRecord<OxygenSaturation>(value);
}

std::string OxygenSaturation::percentText() const {
    return std::to_string(value) + "%";
}

} // namespace watch
