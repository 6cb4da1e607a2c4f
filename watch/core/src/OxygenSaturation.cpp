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

std::optional<OxygenSaturationLevel> oxygenSaturationLevel(const std::string& from) {
    if (from == "normal")
        return OxygenSaturationLevel::normal;
    if (from == "low")
        return OxygenSaturationLevel::low;
    if (from == "extreme")
        return OxygenSaturationLevel::extreme;
    if (from == "none")
        return OxygenSaturationLevel::none;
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
