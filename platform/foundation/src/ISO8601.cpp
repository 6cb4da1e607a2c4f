/*
 * Converts between Date values and the UTC text form dddd-dd-ddTdd:dd:ddZ; reading also takes a
 * fraction of a second before the Z. Parsing checks the shape character by character, builds a
 * std::tm and lets timegm turn it into seconds, then refuses any field timegm had to move. Writing
 * clamps the date into years 1 to 9999 and formats whole seconds through gmtime_r.
 */
#include "foundation/ISO8601.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <ctime>

namespace foundation {

namespace {

// Callers pass only positions already checked to hold ASCII digits, so nothing is validated here;
// "2024" at 0 with count 4 gives 2024.
int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

} // namespace

std::optional<Date> dateFromISO8601(std::string_view text) {
    // Digits where digits belong, so that nothing looser slips through.
    static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd";
    // The extra one is the trailing Z, so the shortest text accepted is 20 characters.
    if (text.size() < shape.size() + 1 || text.back() != 'Z')
        return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i])
            return std::nullopt;
    }
    double fraction = 0;
    // rest is what lies between the seconds and the Z; ".25" adds 0.2 + 0.05 to the whole seconds.
    const std::string_view rest = text.substr(shape.size(), text.size() - shape.size() - 1);
    if (!rest.empty()) {
        // A lone "." with no digits after it is refused.
        if (rest[0] != '.' || rest.size() < 2)
            return std::nullopt;
        double scale = 0.1;
        for (const char c : rest.substr(1)) {
            if (c < '0' || c > '9')
                return std::nullopt;
            fraction += (c - '0') * scale;
            scale /= 10;
        }
    }
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = digitsAt(text, 11, 2);
    parts.tm_min = digitsAt(text, 14, 2);
    parts.tm_sec = digitsAt(text, 17, 2);
    // Year 0000 and a seconds field of 60 are refused here; the day is checked against its month
    // only after timegm.
    if (year < 1 || month < 1 || month > 12 || day < 1 || parts.tm_hour > 23 || parts.tm_min > 59 ||
        parts.tm_sec > 59)
        return std::nullopt;
    const std::time_t seconds = timegm(&parts);
    // timegm moves 31 February into March; such a date is refused.
    if (parts.tm_year != year - 1900 || parts.tm_mon != month - 1 || parts.tm_mday != day)
        return std::nullopt;
    return Date::fromTimeIntervalSince1970(static_cast<double>(seconds) + fraction);
}

namespace {

// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z: the four-digit years.
constexpr double first = -62'135'596'800.0;
constexpr double last = 253'402'300'799.0;

} // namespace

bool isInYears1To9999(Date date) {
    const double since1970 = date.timeIntervalSince1970();
    // Comparing against last + 1 also admits fractions within the final second of 9999.
    return since1970 >= first && since1970 < last + 1;
}

std::string iso8601String(Date date) {
    const double since1970 = date.timeIntervalSince1970();
    // Flooring drops the fraction, so the text never rounds up into the next second; NaN writes
    // the first date, and any date out of range writes the nearer end.
    const auto seconds = static_cast<std::time_t>(
        std::isnan(since1970) ? first : std::clamp(std::floor(since1970), first, last));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

} // namespace foundation
