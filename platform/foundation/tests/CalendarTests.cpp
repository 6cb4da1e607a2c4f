/*
 * Tests Calendar's day boundaries in named time zones, including daylight-saving days and a zone
 * whose midnight was skipped. It also checks what Calendar does with NaN and infinite dates, which
 * zone identifiers it knows, and that Calendar::current follows a ScopedTimeZone. Moments are
 * written as ISO 8601 text and read through at.
 */
#include "foundation/Calendar.h"
#include "foundation/ISO8601.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace foundation {
namespace {

// Text that does not parse records a failure and yields a default Date, so the test goes on and
// reports the mismatch, not a crash.
Date at(const std::string& text) {
    auto date = dateFromISO8601(text);
    EXPECT_TRUE(date.has_value()) << text;
    return date.value_or(Date());
}

struct DayCase {
    const char* zone;
    const char* moment;
    const char* start;
    const char* end;
};

// googletest calls this to print a failing parameter as its zone and moment instead of raw bytes.
void PrintTo(const DayCase& c, std::ostream* out) {
    *out << c.zone << " at " << c.moment;
}

class CalendarDayTest : public ::testing::TestWithParam<DayCase> {};

// The day is half open: it starts at the local start of day and ends where the next day starts. A
// moment at exactly midnight therefore opens a new day. In Tokyo, nine hours ahead of UTC, the day
// starts at 15:00 UTC on the previous date. In Berlin the spring day runs from 23:00 to 22:00 UTC,
// which is 23 hours.
TEST_P(CalendarDayTest, DayRunsFromItsStartToTheNextDaysStart) {
    const auto& c = GetParam();
    Calendar calendar(c.zone);
    EXPECT_EQ(calendar.dayInterval(at(c.moment)), (DateInterval{at(c.start), at(c.end)}));
    EXPECT_EQ(calendar.startOfDay(at(c.moment)), at(c.start));
}

INSTANTIATE_TEST_SUITE_P(
    Zones, CalendarDayTest,
    ::testing::Values(
        DayCase{"UTC", "2026-12-16T09:00:00Z", "2026-12-16T00:00:00Z", "2026-12-17T00:00:00Z"},
        // The last second of a day, and its fraction, still belong to it.
        DayCase{"UTC", "2026-12-16T23:59:59.500Z", "2026-12-16T00:00:00Z", "2026-12-17T00:00:00Z"},
        DayCase{"UTC", "2026-12-17T00:00:00Z", "2026-12-17T00:00:00Z", "2026-12-18T00:00:00Z"},
        DayCase{"Asia/Tokyo", "2026-12-16T20:00:00Z", "2026-12-16T15:00:00Z", "2026-12-17T15:00:00Z"},
        // Spring forward: 23 hours; fall back: 25 hours.
        DayCase{"Europe/Berlin", "2026-03-29T12:00:00Z", "2026-03-28T23:00:00Z", "2026-03-29T22:00:00Z"},
        DayCase{"Europe/Berlin", "2026-10-25T12:00:00Z", "2026-10-24T22:00:00Z", "2026-10-25T23:00:00Z"},
        // A zone that skipped its midnight: the day began at 01:00.
        DayCase{"America/Sao_Paulo", "2018-11-04T12:00:00Z", "2018-11-04T03:00:00Z", "2018-11-05T02:00:00Z"},
        DayCase{"America/Sao_Paulo", "2018-11-03T12:00:00Z", "2018-11-03T03:00:00Z", "2018-11-04T03:00:00Z"}),
    [](const ::testing::TestParamInfo<DayCase>& info) {
        // "Europe/Berlin" at 2026-03-29T12:00:00Z is "Europe_Berlin_20260329T120000Z".
        std::string name = std::string(info.param.zone) + "_" + info.param.moment;
        // Test names may hold only letters, digits and underscores, so "-" and ":" are removed and
        // "." and "/" become "_".
        std::erase(name, '-');
        std::erase(name, ':');
        std::replace(name.begin(), name.end(), '.', '_');
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    });

// A NaN date gives a day whose start is NaN. An infinite date gives a start that is not NaN. In
// both cases the day is empty: its start is not before its end.
TEST(CalendarTest, DateThatICUCannotPlaceGivesAnEmptyDay) {
    Calendar calendar("UTC");
    for (double seconds :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        const auto date = Date::fromTimeIntervalSinceReferenceDate(seconds);
        const auto day = calendar.dayInterval(date);
        EXPECT_EQ(std::isnan(seconds), std::isnan(day.start.timeIntervalSinceReferenceDate()));
        EXPECT_FALSE(day.start < day.end);
    }
}

TEST(CalendarTest, KnowsTheZonesOfICU) {
    for (const char* zone : {"UTC", "Europe/Berlin", "America/Sao_Paulo"})
        EXPECT_TRUE(Calendar::knowsTimeZone(zone)) << zone;
    // An empty name, an unknown city and a path-like string are all refused as zone identifiers.
    for (const char* zone : {"", "Europe/Atlantis", "../etc/passwd"})
        EXPECT_FALSE(Calendar::knowsTimeZone(zone)) << zone;
}

// The pinned zone holds only inside the inner scope. Afterwards the current calendar still has
// some zone, but which one is not checked.
TEST(CalendarTest, CurrentCalendarFollowsThePinnedZone) {
    {
        ScopedTimeZone zone("Asia/Tokyo");
        EXPECT_EQ(Calendar::current().timeZoneIdentifier(), "Asia/Tokyo");
        EXPECT_EQ(Calendar::current().startOfDay(at("2026-12-16T20:00:00Z")), at("2026-12-16T15:00:00Z"));
    }
    EXPECT_FALSE(Calendar::current().timeZoneIdentifier().empty());
}

} // namespace
} // namespace foundation
