#pragma once

#include "foundation/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Dates in the UTC text form "2026-12-16T09:30:00Z", with an optional fraction of a second
// ("2026-12-16T09:30:00.25Z"). Anything looser (another zone, a missing part, 31 February, the
// year 0000) is no date.
std::optional<Date> dateFromISO8601(std::string_view text);

// The whole-second form, "2026-12-16T09:30:00Z". A date before year 1 or after 9999 (such as
// one read from damaged data) is written as the nearest end of that range, one that is not a
// number as the first.
std::string iso8601String(Date date);

// Whether the date lies in the years 1 to 9999, the dates with a four-digit year: the only ones
// the programs take from outside, whatever the form (a text, a clock setting, a move of it).
bool isInYears1To9999(Date date);

} // namespace foundation
