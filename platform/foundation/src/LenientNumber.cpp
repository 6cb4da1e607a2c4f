#include "foundation/LenientNumber.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace foundation {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::size_t digitsFrom(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

// Whether a number that does not fit a double is too large (rather than too small): the position
// of its first significant digit relative to the decimal point, moved by its exponent, is
// positive.
bool isLarge(std::string_view number) {
    const auto e = number.find_first_of("eE");
    const auto mantissa = number.substr(0, e);
    const auto point = std::min(mantissa.find('.'), mantissa.size());
    const auto first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos)
        return false;
    long long position =
        first < point ? static_cast<long long>(point - first) : -static_cast<long long>(first - point - 1);
    if (e != std::string_view::npos) {
        auto exponent = number.substr(e + 1);
        const bool negative = exponent.starts_with('-');
        if (exponent.starts_with('-') || exponent.starts_with('+'))
            exponent.remove_prefix(1);
        long long value = 0;
        for (const char c : exponent)
            value = std::min(value * 10 + (c - '0'), 1'000'000'000LL);
        position += negative ? -value : value;
    }
    return position > 0;
}

} // namespace

double doubleValue(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    std::size_t end = start;
    bool negative = false;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        negative = text[end] == '-';
        ++end;
    }
    const std::size_t mantissa = end;
    end = digitsFrom(text, end);
    std::size_t digits = end - mantissa;
    if (end < text.size() && text[end] == '.') {
        const auto fraction = digitsFrom(text, end + 1);
        digits += fraction - (end + 1);
        end = fraction;
    }
    if (digits == 0)
        return 0;
    // An exponent counts only when digits follow its letter and sign.
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const auto exponentEnd = digitsFrom(text, exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    // from_chars takes no "+" sign and reads the same digits whatever the locale.
    const auto number = text.substr(mantissa, end - mantissa);
    double value = 0;
    const auto [ptr, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range)
        value = isLarge(number) ? std::numeric_limits<double>::infinity() : 0;
    (void)ptr;
    return negative ? -value : value;
}

} // namespace foundation
