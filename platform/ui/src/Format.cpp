/*
 * Formats a double as text. NaN and the infinities get fixed words, and both zeros give "0". Any
 * other value gets the shortest text std::to_chars makes that reads back as the same double.
 */
#include "Format.h"

#include <charconv>
#include <cmath>

namespace ui::detail {

std::string formatNumber(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "infinity" : "-infinity";
    if (value == 0)
        return "0";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace ui::detail
