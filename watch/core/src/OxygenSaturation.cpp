#include "watch/OxygenSaturation.h"

namespace watch {

namespace {

using foundation::Dictionary;
using foundation::Value;

const Value* entry(const Dictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &found->second;
}

} // namespace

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
    return "none";
}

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
    const Value* id = entry(dictionary, idKey);
    if (!id || !id->string())
        return std::nullopt;
    const Value* date = entry(dictionary, dateKey);
    if (!date || !date->date())
        return std::nullopt;
    const Value* value = entry(dictionary, valueKey);
    if (!value)
        return std::nullopt;
    auto number = value->exactInteger<std::uint16_t>();
    if (!number)
        return std::nullopt;
    const Value* calculatedValue = entry(dictionary, calculatedValueKey);
    if (!calculatedValue || !calculatedValue->string())
        return std::nullopt;
    return OxygenSaturation{*id->string(), *date->date(), *number, *calculatedValue->string()};
}

Value OxygenSaturation::encoded() const {
    return Value(Dictionary{{idKey, Value(id)},
                            {dateKey, Value(date)},
                            {valueKey, Value(static_cast<std::int64_t>(value))},
                            {calculatedValueKey, Value(calculatedValue)}});
}

std::optional<OxygenSaturation> OxygenSaturation::decoded(const Value& value) {
    const Dictionary* dictionary = value.dictionary();
    if (!dictionary)
        return std::nullopt;
    return fromDictionary(*dictionary);
}

} // namespace watch
