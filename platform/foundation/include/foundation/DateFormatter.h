#pragma once

#include "foundation/Date.h"

#include <cstddef>
#include <optional>
#include <string>

namespace foundation {

// The user's locale, as the platform reports it. It follows the process environment (LANG and
// friends) through ICU until a program or a test sets it; setting nothing returns to the
// environment's. Safe on any thread.
std::string currentLocaleIdentifier();
void setCurrentLocaleIdentifier(std::optional<std::string> identifier);

// How many ICU formatters (date and relative) the process has built. They are kept per
// pattern, locale and zone, so this stays small however many dates are written.
std::size_t icuFormattersBuilt();

// Writes dates in a locale's own styles, through ICU. A new formatter takes the user's current
// locale and the current calendar's time zone (Calendar); it keeps them when those change
// later. Safe to share between threads; every formatter of the same styles, locale and zone
// writes with one ICU formatter, built once.
class DateFormatter {
public:
    enum class Style { none, shortStyle, medium, longStyle, full };

    DateFormatter();

    void setDateStyle(Style style) { dateStyle_ = style; }
    void setTimeStyle(Style style) { timeStyle_ = style; }
    void setLocale(std::string identifier) { locale_ = std::move(identifier); }
    void setTimeZone(std::string identifier) { timeZone_ = std::move(identifier); }

    // Empty when both styles are none, as on the platform.
    std::string stringFromDate(Date date) const;

private:
    Style dateStyle_ = Style::none;
    Style timeStyle_ = Style::none;
    std::string locale_;
    std::string timeZone_;
};

} // namespace foundation
