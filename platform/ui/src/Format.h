#pragma once

#include <string>
#include <string_view>

namespace ui::detail {

// A number in its shortest exact form: "16", "0.5", "infinity".
std::string formatNumber(double value);
// A text in double quotes, with quotes, backslashes and control characters escaped, so that it
// never breaks an outline line.
std::string quotedText(std::string_view text);

} // namespace ui::detail
