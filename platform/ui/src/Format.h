#pragma once

#include "foundation/Escaping.h"

#include <string>
#include <string_view>

namespace ui::detail {

// A number in its shortest exact form: "16", "0.5", "infinity".
std::string formatNumber(double value);
// A text in double quotes, escaped as every printer escapes it, so that it never breaks an
// outline line.
using foundation::quotedText;

} // namespace ui::detail
