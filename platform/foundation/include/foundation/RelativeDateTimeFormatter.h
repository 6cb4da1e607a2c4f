#pragma once

#include "foundation/Date.h"

#include <string>

namespace foundation {

// Says how far a date lies from another in words ("5 minutes ago", "in 2 hours"), in the
// largest unit of which there is at least one whole: years, months, weeks, days, hours,
// minutes, seconds; a difference under one second is "in 0 seconds". Texts come from ICU's
// relative date formatting for the locale, one ICU formatter per locale and style, built once.
class RelativeDateTimeFormatter {
public:
    enum class UnitsStyle { full, spellOut, shortStyle, abbreviated };

    // An identifier such as "en_US".
    void setLocale(std::string identifier) { locale_ = std::move(identifier); }
    void setUnitsStyle(UnitsStyle style) { unitsStyle_ = style; }

    std::string localizedStringForDate(Date date, Date relativeToDate) const;

private:
    std::string locale_ = "en_US";
    UnitsStyle unitsStyle_ = UnitsStyle::full;
};

} // namespace foundation
