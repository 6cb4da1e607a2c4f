/*
 * Tests DateFormatter and RelativeDateTimeFormatter over ICU. It covers short date and time styles
 * per locale and zone, and shows that a new formatter takes the current locale when it is made. It
 * counts ICU formatters built, via icuFormattersBuilt, to show that formatters with equal settings
 * share one across threads. It also checks that an odd locale, zone or date still gives text.
 */
#include "foundation/Calendar.h"
#include "foundation/DateFormatter.h"

#include <gtest/gtest.h>

#include "foundation/RelativeDateTimeFormatter.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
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
        // The copy keeps the locale, zone and time style, and only its styles are changed. The New
        // York row shows the zone at work: 08:05 UTC five hours earlier is 3:05 AM.
        DateFormatter date = time;
        date.setTimeStyle(DateFormatter::Style::none);
        date.setDateStyle(DateFormatter::Style::shortStyle);
        EXPECT_EQ(time.stringFromDate(morning), each.time) << each.locale << " " << each.timeZone;
        EXPECT_EQ(date.stringFromDate(morning), each.date) << each.locale << " " << each.timeZone;
    }
}

// en_GB is current when the formatter is made and en_US afterwards. The 24-hour "08:05" shows the
// formatter kept the locale it was made with. Passing nullopt then returns the process to a
// default locale.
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

// Building an ICU formatter loads locale data; writing a date with one is cheap. Formatters of
// the same styles, locale and zone share one, from any thread (the thread sanitizer watches).
TEST(DateFormatter, OneIcuFormatterPerStyleLocaleAndZoneSharedByThreads) {
    // The count is taken first, because other tests in the same process may already have built
    // formatters.
    const auto before = icuFormattersBuilt();
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 50; ++i) {
                DateFormatter formatter;
                formatter.setLocale("en_IE");
                formatter.setTimeZone("Pacific/Chatham");
                formatter.setDateStyle(DateFormatter::Style::medium);
                formatter.setTimeStyle(DateFormatter::Style::medium);
                // Each thread and iteration formats a different minute, t * 50 + i after morning.
                // An empty result counts as wrong.
                if (formatter.stringFromDate(morning.addingTimeInterval(60.0 * (t * 50 + i))).empty())
                    ++wrong;
                RelativeDateTimeFormatter relative;
                relative.setLocale("en_IE");
                // The date lies two hours before the reference date, so the English text is "2
                // hours ago".
                if (relative.localizedStringForDate(morning, morning.addingTimeInterval(7200)) !=
                    "2 hours ago")
                    ++wrong;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    // 200 iterations over 4 threads build just two: one for the date and time settings and one for
    // the relative formatter.
    EXPECT_EQ(icuFormattersBuilt() - before, 2u);

    DateFormatter formatter;
    formatter.setLocale("en_IE");
    formatter.setTimeZone("Pacific/Chatham");
    formatter.setDateStyle(DateFormatter::Style::medium);
    formatter.setTimeStyle(DateFormatter::Style::medium);
    // The expected text puts 08:05 UTC 13 hours 45 minutes later, at 21:50. The same settings on
    // this thread build nothing new.
    EXPECT_EQ(formatter.stringFromDate(morning), "16 Dec 2026, 21:50:00");
    formatter.setTimeZone("UTC"); // another zone: another formatter
    EXPECT_EQ(formatter.stringFromDate(morning), "16 Dec 2026, 08:05:00");
    // Only the change of zone built a formatter, which brings the count to three.
    EXPECT_EQ(icuFormattersBuilt() - before, 3u);
}

// A default formatter has both styles none and writes "". An unknown locale and zone still give
// text once a style is set. NaN and the largest double must only not crash, and their text is not
// checked.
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
