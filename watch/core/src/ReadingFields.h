#pragma once

#include "foundation/ISO8601.h"
#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace watch::detail {

// The fields both kinds of reading start with. A dictionary holds them when "id" is a text,
// "date" a date (not a number or a text) in the years 1 to 9999, as every date taken from outside,
// and "value" a whole number that fits 16 bits unsigned.
struct ReadingFields {
    std::string id;
    foundation::Date date;
    std::uint16_t value = 0;
};

inline const foundation::Value* entry(const foundation::Dictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &found->second;
}

inline std::optional<ReadingFields> readingFields(const foundation::Dictionary& dictionary, const char* idKey,
                                                  const char* dateKey, const char* valueKey) {
    const foundation::Value* id = entry(dictionary, idKey);
    if (!id || !id->string())
        return std::nullopt;
    const foundation::Value* date = entry(dictionary, dateKey);
    if (!date || !date->date() || !foundation::isInYears1To9999(*date->date()))
        return std::nullopt;
    const foundation::Value* value = entry(dictionary, valueKey);
    auto number = value ? value->exactInteger<std::uint16_t>() : std::nullopt;
    if (!number)
        return std::nullopt;
    return ReadingFields{*id->string(), *date->date(), *number};
}

// The fields both kinds share, as the phone and the stored lists write them.
template <class Record> foundation::Dictionary readingDictionary(const Record& record) {
    return {{Record::idKey, foundation::Value(record.id)},
            {Record::dateKey, foundation::Value(record.date)},
            {Record::valueKey, foundation::Value(static_cast<std::int64_t>(record.value))}};
}

// A stored record: a dictionary that reads as one from the phone.
template <class Record> std::optional<Record> decodedRecord(const foundation::Value& value) {
    const foundation::Dictionary* dictionary = value.dictionary();
    if (!dictionary)
        return std::nullopt;
    return Record::fromDictionary(*dictionary);
}

} // namespace watch::detail
