/*
 * Turns the gap between two dates into localized text such as "in 3 days" or "2 hours ago", using
 * ICU's relative date-time formatter. localizedStringForDate picks the longest unit in the table
 * that fits the absolute gap, truncates to a whole count and restores the sign. It then formats
 * through a formatter taken from one process-wide cache keyed by ICU style and locale. The cache
 * is allocated once and never destroyed.
 */
#include "foundation/RelativeDateTimeFormatter.h"

#include "FormatterCache.h"

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <array>
#include <cmath>
#include <memory>

namespace foundation {

namespace {

// A unit's length in seconds paired with the ICU unit that names it; the table lists them from
// longest to shortest, so the first one that fits wins.
struct Unit {
    double seconds;
    URelativeDateTimeUnit unit;
};

// Calendar lengths for whole units: a year of 365 days, a month of 30.
constexpr std::array<Unit, 7> units{{{365.0 * 86400, UDAT_REL_UNIT_YEAR},
                                     {30.0 * 86400, UDAT_REL_UNIT_MONTH},
                                     {7.0 * 86400, UDAT_REL_UNIT_WEEK},
                                     {86400, UDAT_REL_UNIT_DAY},
                                     {3600, UDAT_REL_UNIT_HOUR},
                                     {60, UDAT_REL_UNIT_MINUTE},
                                     {1, UDAT_REL_UNIT_SECOND}}};

// Maps shortStyle to ICU's short style and abbreviated to narrow; every other style gets the long
// one.
UDateRelativeDateTimeFormatterStyle icuStyle(RelativeDateTimeFormatter::UnitsStyle style) {
    switch (style) {
    case RelativeDateTimeFormatter::UnitsStyle::shortStyle:
        return UDAT_STYLE_SHORT;
    case RelativeDateTimeFormatter::UnitsStyle::abbreviated:
        return UDAT_STYLE_NARROW;
    default:
        return UDAT_STYLE_LONG;
    }
}

detail::FormatterCache<icu::RelativeDateTimeFormatter>& relativeFormats() {
    static auto* cache = new detail::FormatterCache<icu::RelativeDateTimeFormatter>; // never destroyed
    return *cache;
}

} // namespace

std::string RelativeDateTimeFormatter::localizedStringForDate(Date date, Date relativeToDate) const {
    const double difference = date.timeIntervalSince(relativeToDate);
    // A NaN or infinite gap is treated as zero, so it formats as a count of zero seconds.
    const double magnitude = std::isfinite(difference) ? std::fabs(difference) : 0;
    double amount = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    // Example: a gap of -200000 s is too short for a year, month or week; a day (86400) fits, so
    // amount is trunc(2.31) = 2, unit is day and offset becomes -2. A gap under one second matches
    // nothing and keeps amount 0 with unit second.
    for (const auto& candidate : units) {
        if (magnitude >= candidate.seconds) {
            amount = std::trunc(magnitude / candidate.seconds);
            unit = candidate.unit;
            break;
        }
    }
    // Positive zero: ICU writes a negative zero as past ("0 seconds ago").
    const double offset = difference < 0 && amount > 0 ? -amount : amount;

    const auto style = icuStyle(unitsStyle_);
    const auto make = [&]() -> std::unique_ptr<icu::RelativeDateTimeFormatter> {
        UErrorCode status = U_ZERO_ERROR;
        auto formatter = std::make_unique<icu::RelativeDateTimeFormatter>(
            icu::Locale(locale_.c_str()), nullptr, style, UDISPCTX_CAPITALIZATION_NONE, status);
        return U_SUCCESS(status) ? std::move(formatter) : nullptr;
    };
    // The key joins the numeric ICU style and the locale with a space. make yields null when ICU
    // reports an error building the formatter; the callback then returns an empty string, as it
    // does when formatting fails.
    return relativeFormats().with(std::to_string(static_cast<int>(style)) + ' ' + locale_, make,
                                  [&](const icu::RelativeDateTimeFormatter* formatter) {
                                      std::string result;
                                      if (!formatter)
                                          return result;
                                      UErrorCode status = U_ZERO_ERROR;
                                      icu::UnicodeString text;
                                      // formatNumeric always writes a number with the unit, not a
                                      // word such as "tomorrow".
                                      formatter->formatNumeric(offset, unit, text, status);
                                      if (U_SUCCESS(status))
                                          text.toUTF8String(result);
                                      return result;
                                  });
}

} // namespace foundation
