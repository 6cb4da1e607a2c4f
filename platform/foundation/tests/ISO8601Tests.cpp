/*
 * Checks the ISO 8601 helpers. dateFromISO8601 accepts only the strict UTC form: four-digit year,
 * T, time, an optional fraction and a closing Z. iso8601String writes whole seconds.
 * isInYears1To9999 bounds moments to four-digit years. Moments outside those years, including
 * infinities and NaN, are written as the nearest end of the range, and NaN goes to the first
 * second.
 */
#include "foundation/ISO8601.h"

#include <gtest/gtest.h>

#include <limits>

namespace foundation {
namespace {

TEST(ISO8601Test, ReadsTheUtcFormWithOrWithoutAFraction) {
    struct Case {
        const char* text;
        double since1970;
    };
    // Each expected value is seconds since 1970 for its text. The fractional case is exactly 0.25
    // above the whole-second one, so the fraction is added, not dropped. The epoch text must give
    // exactly zero.
    for (const Case& c :
         {Case{"2026-12-16T08:30:00Z", 1'797'409'800}, Case{"2026-12-16T08:30:00.25Z", 1'797'409'800.25},
          Case{"2001-01-01T00:00:00Z", 978'307'200}, Case{"1970-01-01T00:00:00Z", 0},
          Case{"2024-02-29T23:59:59Z", 1'709'251'199}}) {
        const auto date = dateFromISO8601(c.text);
        ASSERT_TRUE(date) << c.text;
        EXPECT_DOUBLE_EQ(date->timeIntervalSince1970(), c.since1970) << c.text;
    }
}

TEST(ISO8601Test, RefusesLooserForms) {
    // Each text breaks one rule: it is empty, has a date only, has no Z, has month 13 or an offset
    // in place of Z, has a day past the month's end, a leap day in a non-leap year or hour 24, has
    // a dot with no digits or a non-digit in the fraction, has a sign before the year or a space
    // in place of T, or has year 0.
    for (const char* text : {"", "2026-12-16", "2026-12-16T08:30:00", "2026-13-01T00:00:00Z",
                             "2026-12-16T08:30:00+01", "2026-02-31T00:00:00Z", "2023-02-29T00:00:00Z",
                             "2026-12-16T24:00:00Z", "2026-12-16T08:30:00.Z", "2026-12-16T08:30:00.2xZ",
                             "+026-12-16T08:30:00Z", "2026-12-16 08:30:00Z", "0000-06-01T00:00:00Z"}) {
        EXPECT_FALSE(dateFromISO8601(text)) << text;
    }
}

// Years 1 to 9999 and nothing else, whether the date comes as a text or as a moment.
TEST(ISO8601Test, TakesTheFourDigitYearsOnly) {
    const auto first = dateFromISO8601("0001-01-01T00:00:00Z");
    const auto last = dateFromISO8601("9999-12-31T23:59:59.5Z");
    ASSERT_TRUE(first);
    ASSERT_TRUE(last);
    EXPECT_TRUE(isInYears1To9999(*first));
    EXPECT_TRUE(isInYears1To9999(*last));
    // Half a second before the first accepted moment and half a second after the last are already
    // outside, so the bound holds to fractions of a second, not just whole seconds.
    EXPECT_FALSE(isInYears1To9999(first->addingTimeInterval(-0.5)));
    EXPECT_FALSE(isInYears1To9999(last->addingTimeInterval(0.5)));
    // NaN is neither before nor after any bound, yet it must still be reported as outside.
    EXPECT_FALSE(isInYears1To9999(Date::fromTimeIntervalSince1970(std::numeric_limits<double>::quiet_NaN())));
}

TEST(ISO8601Test, WritesWholeSeconds) {
    // The fraction is cut off, not rounded: .75 past a second still writes that second.
    EXPECT_EQ(iso8601String(Date::fromTimeIntervalSince1970(1'797'409'800.75)), "2026-12-16T08:30:00Z");
    // Minus half a second writes the second before 1970, so the cut goes toward earlier time, not
    // toward zero.
    EXPECT_EQ(iso8601String(Date::fromTimeIntervalSince1970(-0.5)), "1969-12-31T23:59:59Z");
    const auto date = dateFromISO8601("2026-12-16T08:30:00Z");
    EXPECT_EQ(iso8601String(*date), "2026-12-16T08:30:00Z");
}

TEST(ISO8601Test, DatesBeyondFourDigitYearsAreWrittenAsTheNearestEnd) {
    struct Case {
        double since1970;
        const char* text;
    };
    // Very negative values, negative infinity and NaN all write the first second of year 1. A huge
    // value and positive infinity write the last second of year 9999. The last case is half a
    // second past that second and still writes it.
    for (const Case& c : {Case{-6.89375e+220, "0001-01-01T00:00:00Z"}, Case{1e300, "9999-12-31T23:59:59Z"},
                          Case{-std::numeric_limits<double>::infinity(), "0001-01-01T00:00:00Z"},
                          Case{std::numeric_limits<double>::infinity(), "9999-12-31T23:59:59Z"},
                          Case{std::numeric_limits<double>::quiet_NaN(), "0001-01-01T00:00:00Z"},
                          Case{253'402'300'799.5, "9999-12-31T23:59:59Z"}}) {
        EXPECT_EQ(iso8601String(Date::fromTimeIntervalSince1970(c.since1970)), c.text) << c.since1970;
    }
}

} // namespace
} // namespace foundation
