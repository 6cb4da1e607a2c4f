/*
 * Collapses each "%%" in a format that takes no arguments into one "%" and copies every other
 * character, so "50%%" gives "50%" and a lone "%" stays.
 */
#include "foundation/StringFormat.h"

namespace foundation {

std::string stringWithFormat(std::string_view format) {
    std::string text;
    text.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        text += format[i];
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%')
            ++i;
    }
    return text;
}

} // namespace foundation
