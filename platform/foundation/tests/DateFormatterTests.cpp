#include "foundation/Calendar.h"
#include "foundation/DateFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace foundation {
namespace {

// 2026-12-16 08:05:00 UTC.
const Date morning = Date::fromTimeIntervalSince1970(1797408300.0);

struct ShortStyleCase {
    const char* locale;
    const char* timeZone;
    const char* time;
    const char* date;
};

TEST(DateFormatter, ShortStylesFollowTheLocaleAndTimeZone) {
    // ICU's own texts; the narrow no-break space before "AM" is what current ICU data writes.
    const std::vector<ShortStyleCase> cases{
        {"en_US", "UTC", "8:05\u202fAM", "12/16/26"},
        {"en_GB", "UTC", "08:05", "16/12/2026"},
        {"de_DE", "Europe/Berlin", "09:05", "16.12.26"},
        {"en_US", "America/New_York", "3:05\u202fAM", "12/16/26"},
    };
    for (const auto& each : cases) {
        DateFormatter time;
        time.setLocale(each.locale);
        time.setTimeZone(each.timeZone);
        time.setTimeStyle(DateFormatter::Style::shortStyle);
        DateFormatter date = time;
        date.setTimeStyle(DateFormatter::Style::none);
        date.setDateStyle(DateFormatter::Style::shortStyle);
        EXPECT_EQ(time.stringFromDate(morning), each.time) << each.locale << " " << each.timeZone;
        EXPECT_EQ(date.stringFromDate(morning), each.date) << each.locale << " " << each.timeZone;
    }
}

TEST(DateFormatter, ANewFormatterTakesTheUsersSettingsAndKeepsThem) {
    setCurrentLocaleIdentifier("en_GB");
    ScopedTimeZone zone("UTC");
    DateFormatter formatter;
    formatter.setTimeStyle(DateFormatter::Style::shortStyle);
    setCurrentLocaleIdentifier("en_US");
    EXPECT_EQ(formatter.stringFromDate(morning), "08:05");
    EXPECT_EQ(currentLocaleIdentifier(), "en_US");
    setCurrentLocaleIdentifier(std::nullopt);
    EXPECT_FALSE(currentLocaleIdentifier().empty());
}

TEST(DateFormatter, OddInputGivesTextNotACrash) {
    DateFormatter formatter;
    EXPECT_EQ(formatter.stringFromDate(morning), ""); // both styles none
    formatter.setLocale("no-such-locale");
    formatter.setTimeZone("Not/AZone");
    formatter.setDateStyle(DateFormatter::Style::shortStyle);
    EXPECT_FALSE(formatter.stringFromDate(morning).empty());
    EXPECT_NO_FATAL_FAILURE(formatter.stringFromDate(Date::fromTimeIntervalSince1970(std::nan(""))));
    EXPECT_NO_FATAL_FAILURE(
        formatter.stringFromDate(Date::fromTimeIntervalSince1970(std::numeric_limits<double>::max())));
}

} // namespace
} // namespace foundation
