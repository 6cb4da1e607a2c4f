#include "IdentifyAdd.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string_view>

namespace analytics {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// An optional sign, then digits only, within the signed 64-bit range.
std::optional<std::int64_t> integerValue(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit))
        return std::nullopt;
    // from_chars takes a minus but no plus.
    const std::string_view number = text.front() == '-' ? text : digits;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

// The C library's conversion in the neutral locale, whatever the process locale is: decimal
// and hexadecimal forms, infinity and not-a-number words. No leading white space, and the
// whole text must be used.
std::optional<float> floatValue(const std::string& text) {
    static const locale_t neutral = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (!neutral || text.empty())
        return std::nullopt;
    switch (text.front()) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
        return std::nullopt;
    default:
        break;
    }
    char* end = nullptr;
    const float value = ::strtof_l(text.c_str(), &end, neutral);
    // An embedded NUL also stops the conversion short of the end.
    if (end != text.c_str() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

void add(analyticsclient::Identify& identify, const std::string& property, const std::string& value) {
    if (const auto integer = integerValue(value)) {
        identify.add(property, *integer);
    } else if (const auto number = floatValue(value)) {
        identify.add(property, *number);
    }
}

} // namespace analytics
