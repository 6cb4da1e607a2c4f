#pragma once

#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace watch::detail {

// The fields both kinds of reading start with. A dictionary holds them when "id" is a text,
// "date" a date (not a number or a text) and "value" a whole number that fits 16 bits unsigned.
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
    if (!date || !date->date())
        return std::nullopt;
    const foundation::Value* value = entry(dictionary, valueKey);
    auto number = value ? value->exactInteger<std::uint16_t>() : std::nullopt;
    if (!number)
        return std::nullopt;
    return ReadingFields{*id->string(), *date->date(), *number};
}

} // namespace watch::detail
