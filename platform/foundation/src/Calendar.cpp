#include "foundation/Calendar.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <utility>

namespace foundation {

namespace {

std::mutex& zoneMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& pinnedZone() {
    static std::optional<std::string> zone;
    return zone;
}

std::string hostZone() {
    // ICU finds the host zone for its own default once, through the same unguarded buffer that
    // detectHostTimeZone() fills; have it do so first, so that the two never run at once (our
    // own detections are serialised by the zone lock).
    static const bool icuDefaultKnown = [] {
        delete icu::TimeZone::createDefault();
        return true;
    }();
    (void)icuDefaultKnown;
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    std::string result;
    if (zone)
        zone->getID(id).toUTF8String(result);
    return result.empty() ? "UTC" : result;
}

constexpr double millisecondsPerSecond = 1000.0;

UDate icuDate(Date date) {
    return date.timeIntervalSince1970() * millisecondsPerSecond;
}

Date fromICU(UDate millis) {
    return Date::fromTimeIntervalSince1970(millis / millisecondsPerSecond);
}

// The start of the day that lies `days` calendar days after the day holding the date, or
// nothing when ICU cannot place the date.
std::optional<Date> startOfDayAfter(const std::string& zoneId, Date date, int days) {
    if (!std::isfinite(date.timeIntervalSinceReferenceDate()))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId)),
                                    status);
    if (U_FAILURE(status))
        return std::nullopt;
    // A midnight that the zone skips becomes the first moment after the gap.
    calendar.setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar.setTime(icuDate(date), status);
    const int32_t year = calendar.get(UCAL_EXTENDED_YEAR, status);
    const int32_t month = calendar.get(UCAL_MONTH, status);
    const int32_t day = calendar.get(UCAL_DATE, status);
    if (U_FAILURE(status))
        return std::nullopt;
    calendar.clear();
    calendar.set(UCAL_EXTENDED_YEAR, year);
    calendar.set(UCAL_MONTH, month);
    // Set, not added: adding to a day that started late would keep its late hour.
    calendar.set(UCAL_DATE, day + days);
    const UDate start = calendar.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fromICU(start);
}

} // namespace

Calendar Calendar::current() {
    std::lock_guard lock(zoneMutex());
    return Calendar(pinnedZone() ? *pinnedZone() : hostZone());
}

Calendar::Calendar(std::string timeZoneIdentifier)
    : timeZone_(std::move(timeZoneIdentifier)) {}

bool Calendar::knowsTimeZone(const std::string& identifier) {
    std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier)));
    return zone && *zone != icu::TimeZone::getUnknown();
}

void Calendar::setCurrentTimeZone(std::optional<std::string> identifier) {
    std::lock_guard lock(zoneMutex());
    pinnedZone() = std::move(identifier);
}

Date Calendar::startOfDay(Date date) const {
    return startOfDayAfter(timeZone_, date, 0).value_or(date);
}

DateInterval Calendar::dayInterval(Date date) const {
    auto start = startOfDayAfter(timeZone_, date, 0);
    auto end = startOfDayAfter(timeZone_, date, 1);
    if (!start || !end)
        return {date, date};
    return {*start, *end};
}

} // namespace foundation
