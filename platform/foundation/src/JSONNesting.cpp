/*
 * Quick scans over raw JSON text without parsing it: one tracks bracket depth outside strings, the
 * other finds the first NUL byte.
 */
#include "foundation/JSONNesting.h"

namespace foundation {

bool jsonNestedDeeperThan(std::string_view text, std::size_t maximumDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            // With maximumDepth 2, "[[[" returns true at the third bracket; brackets inside
            // strings never reach here.
            if (++depth > maximumDepth)
                return true;
            break;
        case ']':
        case '}':
            // An unmatched closing bracket leaves depth at zero rather than wrapping the unsigned
            // counter.
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

std::optional<std::size_t> jsonNulByte(std::string_view text) {
    if (const auto at = text.find('\0'); at != std::string_view::npos)
        return at;
    return std::nullopt;
}

} // namespace foundation
