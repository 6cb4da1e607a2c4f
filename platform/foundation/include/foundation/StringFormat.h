#pragma once

#include <string>
#include <string_view>

namespace foundation {

// String(format:) with no arguments: "%%" becomes "%". Any other "%" sequence has no argument to
// take and is kept as written.
std::string stringWithFormat(std::string_view format);

} // namespace foundation
