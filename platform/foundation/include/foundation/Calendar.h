#pragma once

#include "foundation/Date.h"

#include <optional>
#include <string>

namespace foundation {

// A span of time from its start up to, but not including, its end.
struct DateInterval {
    Date start;
    Date end;

    bool operator==(const DateInterval&) const = default;
};

// The Gregorian calendar in one time zone, worked out with ICU so that days follow the zone's
// daylight-saving rules: a day may last 23 or 25 hours, and where a zone skips midnight the day
// starts at the first moment that exists.
class Calendar {
public:
    // The user's calendar, in the process time zone (see setCurrentTimeZone).
    static Calendar current();

    // A zone identifier such as "Europe/Berlin" or "UTC"; an unknown one reads as UTC, as ICU
    // reads it.
    explicit Calendar(std::string timeZoneIdentifier);

    // Whether ICU knows the zone ("Europe/Berlin", "UTC"); a bad one would read as UTC.
    static bool knowsTimeZone(const std::string& identifier);

    const std::string& timeZoneIdentifier() const { return timeZone_; }

    Date startOfDay(Date date) const;

    // The calendar day that holds the date: from its start to the start of the next day.
    DateInterval dayInterval(Date date) const;

    // Pins the zone of the current calendar (for a program that plays a device in a zone, or a
    // test); nothing follows the system's zone, as it does at first.
    static void setCurrentTimeZone(std::optional<std::string> identifier);

private:
    std::string timeZone_;
};

// Pins the current calendar's zone for the life of a scope, then follows the system again.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(std::string identifier) { Calendar::setCurrentTimeZone(std::move(identifier)); }
    ~ScopedTimeZone() { Calendar::setCurrentTimeZone(std::nullopt); }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
};

} // namespace foundation
