#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace foundation {

// How deep the JSON that the programs read or write may nest arrays and objects. A JSON
// library serialises and copies a document by recursion, one level a call: a document nested
// much deeper (a stored file of 100,000 brackets) would exhaust the stack.
inline constexpr std::size_t maximumJsonDepth = 512;

// Whether JSON text nests arrays and objects deeper than maximumDepth, checked before it is
// parsed. Brackets inside strings do not count; the text need not be valid JSON.
bool jsonNestedDeeperThan(std::string_view text, std::size_t maximumDepth = maximumJsonDepth);

// Where JSON text holds its first NUL byte, or nothing. The JSON library takes a NUL for the end
// of the text and leaves the rest unread, so text holding one is refused before it is parsed; a
// NUL is never valid JSON (inside a text it must be escaped).
std::optional<std::size_t> jsonNulByte(std::string_view text);

} // namespace foundation
