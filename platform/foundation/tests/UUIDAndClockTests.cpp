/*
 * Tests UUID, which makes random version-4 identifiers written in upper-case hex and parses only
 * that form back, and the clock that Date::now reads. ScopedClock pins the clock to a given Date,
 * and Clock::advance moves it forward, until the scope ends and system time returns. Date converts
 * between seconds since 1970 and seconds since the reference date.
 */
#include "foundation/Clock.h"
#include "foundation/UUID.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace foundation {
namespace {

TEST(UUIDTest, IsRandomAndWrittenInUpperCase) {
    // The 4 and the 8, 9, A or B mark the version and variant of a random UUID, and all 100 draws
    // must differ.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const auto text = UUID().uuidString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(UUIDTest, ParsesOnlyItsTextForm) {
    const UUID made;
    EXPECT_EQ(UUID::fromString(made.uuidString()), made);
    for (const char* text :
         {"", "not-a-uuid", "0F3B6B1E-6C1A-4A8E-9B3A-2D5C7E9F1A2", "0F3B6B1E-6C1A-4A8E-9B3A-2D5C7E9F1A2BX"})
        EXPECT_FALSE(UUID::fromString(text)) << text;
}

TEST(ClockTest, PinsAdvancesAndReturnsToSystemTime) {
    {
        ScopedClock pinned(Date::fromTimeIntervalSinceReferenceDate(100));
        EXPECT_EQ(Date::now(), Date::fromTimeIntervalSinceReferenceDate(100));
        Clock::advance(2.5);
        EXPECT_EQ(Date::now().timeIntervalSinceReferenceDate(), 102.5);
    }
    EXPECT_FALSE(Clock::isPinned());
    // Back on system time, the clock reads well past 1.7e9 seconds since 1970, which the pinned
    // time of 102.5 seconds after the reference date does not reach.
    EXPECT_GT(Date::now().timeIntervalSince1970(), 1.7e9);
}

TEST(DateTest, ConvertsBetweenTheTwoEpochs) {
    // The test takes 978307200 seconds after 1970 as the reference date, so half a second later
    // reads as 0.5 from it.
    const auto date = Date::fromTimeIntervalSince1970(978307200.5);
    EXPECT_EQ(date.timeIntervalSinceReferenceDate(), 0.5);
    EXPECT_EQ(date.addingTimeInterval(1).timeIntervalSince(date), 1);
    EXPECT_LT(date, date.addingTimeInterval(0.001));
}

} // namespace
} // namespace foundation
