#pragma once

#include "foundation/Files.h"
#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace foundation {

enum class PropertyListFormat { binary, xml };

// The outcome of decoding: a value, or the reason there is none.
struct PropertyListResult {
    std::optional<Value> value;
    std::string error;

    explicit operator bool() const { return value.has_value(); }
};

// Encodes a value as a property list; binary is the platform encoder's default. Texts and keys
// are written whole, NUL characters included. XML cannot hold a NUL, nor a date outside the years
// 1 to 9999 (its dates are texts, "2026-12-16T09:30:00Z", of whole seconds), so a value with one
// gives no bytes in that format.
Data encodePropertyList(const Value& value, PropertyListFormat format = PropertyListFormat::binary);

// Decodes binary or XML property-list bytes, in time linear in their size. Any bytes give a
// value or an error, never a crash. Dates are taken as from a text: one outside the years 1 to
// 9999 is an error. maximumSize is the most the reader takes in a file: a binary list may share a
// value among many references, each made as a copy, and one that would make more than a few
// times maximumSize is an error, before it is made.
PropertyListResult decodePropertyList(std::span<const std::uint8_t> bytes,
                                      std::size_t maximumSize = fileLimits::userDefaults);

inline PropertyListResult decodePropertyList(const Data& bytes,
                                             std::size_t maximumSize = fileLimits::userDefaults) {
    return decodePropertyList(std::span<const std::uint8_t>(bytes), maximumSize);
}

} // namespace foundation
