#pragma once

#include <cstddef>
#include <string_view>

namespace foundation {

// How deep the JSON that the programs read or write may nest arrays and objects. A JSON
// library serialises and copies a document by recursion, one level a call: a document nested
// much deeper (a stored file of 100,000 brackets) would exhaust the stack.
inline constexpr std::size_t maximumJsonDepth = 512;

// Whether JSON text nests arrays and objects deeper than maximumDepth, checked before it is
// parsed. Brackets inside strings do not count; the text need not be valid JSON.
bool jsonNestedDeeperThan(std::string_view text, std::size_t maximumDepth = maximumJsonDepth);

} // namespace foundation
