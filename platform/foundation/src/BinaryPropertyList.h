#pragma once

#include "foundation/PropertyList.h"

#include <string_view>

namespace foundation::binaryplist {

// The binary property-list format ("bplist00"), read and written here rather than through
// libplist: in one pass over the object table (libplist walks a list by index, which is
// quadratic), and with texts and keys that hold NUL characters kept whole.
Data encode(const Value& value);
// maximumSize is as for decodePropertyList.
PropertyListResult decode(std::span<const std::uint8_t> bytes, std::size_t maximumSize);

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);

} // namespace foundation::binaryplist
