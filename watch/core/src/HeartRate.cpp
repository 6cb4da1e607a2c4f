#include "watch/HeartRate.h"

namespace watch {

namespace {

using foundation::Dictionary;
using foundation::Value;

const Value* entry(const Dictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &found->second;
}

} // namespace

std::optional<HeartRate> HeartRate::fromDictionary(const Dictionary& dictionary) {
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
    return HeartRate{*id->string(), *date->date(), *number};
}

Value HeartRate::encoded() const {
    return Value(Dictionary{
        {idKey, Value(id)}, {dateKey, Value(date)}, {valueKey, Value(static_cast<std::int64_t>(value))}});
}

std::optional<HeartRate> HeartRate::decoded(const Value& value) {
    const Dictionary* dictionary = value.dictionary();
    if (!dictionary)
        return std::nullopt;
    return fromDictionary(*dictionary);
}

} // namespace watch
