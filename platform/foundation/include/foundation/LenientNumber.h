#pragma once

#include <string_view>

namespace foundation {

// A text read as a number the way the platform's text class reads its double value: leading
// blanks skipped, then the longest prefix that is a decimal number (sign, digits, decimal point,
// exponent), 0 when there is none. Anything after the number is ignored ("97%" reads 97); a
// number too large reads as plus or minus infinity. Never fails.
double doubleValue(std::string_view text);

} // namespace foundation
