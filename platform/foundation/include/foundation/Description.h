#pragma once

#include "foundation/Value.h"

#include <string>

namespace foundation {

// The platform's text description of a value, in the old-style property-list form that its
// console output uses:
//
//   {
//       key = value;
//       list = (
//           1,
//           2
//       );
//   }
//
// Dictionary keys come in key order, so the same value always reads the same. Texts are quoted
// only when they hold more than letters, digits and "_$+/:.-"; Booleans read 1 or 0, dates
// "yyyy-MM-dd HH:mm:ss +0000" and data as hex bytes in angle brackets.
std::string description(const Value& value);
std::string description(const Dictionary& dictionary);

} // namespace foundation
