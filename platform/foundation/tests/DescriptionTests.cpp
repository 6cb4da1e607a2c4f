/*
 * Tests description, which writes a Value as text. Dictionaries are sorted by key and arrays
 * written in parentheses, with four spaces per level. Booleans become 1 or 0, and strings are
 * quoted and escaped only when needed. Numbers, dates in UTC at whole seconds, and Data as hex are
 * written in fixed forms, and out-of-range values still produce text.
 */
#include "foundation/Description.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace foundation {
namespace {

// "a" is written before "b" whatever the order of insertion. An empty container still opens and
// closes on its own lines, and the last array element has no trailing comma.
TEST(Description, DictionariesInKeyOrderWithNestingIndented) {
    const Dictionary dictionary{
        {"b", Value(Array{Value(1), Value("two words")})},
        {"a", Value(Dictionary{{"flag", Value(true)}, {"off", Value(false)}})},
        {"empty", Value(Dictionary{})},
        {"none", Value(Array{})},
    };
    EXPECT_EQ(description(dictionary), "{\n"
                                       "    a = {\n"
                                       "        flag = 1;\n"
                                       "        off = 0;\n"
                                       "    };\n"
                                       "    b = (\n"
                                       "        1,\n"
                                       "        \"two words\"\n"
                                       "    );\n"
                                       "    empty = {\n"
                                       "    };\n"
                                       "    none = (\n"
                                       "    );\n"
                                       "}");
}

TEST(Description, ScalarsInThePlatformsForms) {
    struct Case {
        Value value;
        const char* expected;
    };
    for (const Case& c : {
             Case{Value("plain-text_1.2:3/4+$"), "plain-text_1.2:3/4+$"},
             Case{Value(""), "\"\""},
             Case{Value("say \"hi\"\\\n"), "\"say \\\"hi\\\"\\\\\\n\""},
             Case{Value("caf\xc3\xa9"), "\"caf\xc3\xa9\""},
             Case{Value(std::string("a\0b\x1b\xff", 5)), "\"a\\u0000b\\u001b\\xff\""},
             Case{Value(-42), "-42"},
             Case{Value(std::uint64_t{18446744073709551615u}), "18446744073709551615"},
             Case{Value(92.0), "92"},
             Case{Value(97.5), "97.5"},
             Case{Value(0.1), "0.1"},
             Case{Value(Date::fromTimeIntervalSince1970(1797413400.75)), "2026-12-16 09:30:00 +0000"},
             Case{Value(Date::fromTimeIntervalSinceReferenceDate(0)), "2001-01-01 00:00:00 +0000"},
             Case{Value(Data{0x00, 0x1f, 0xab, 0xff, 0x10}), "<001fabff 10>"},
             Case{Value(Data{}), "<>"},
         }) {
        // Whole doubles lose their ".0", a date's fraction of a second (.75 here) is dropped, and
        // Data is split into groups of four bytes.
        EXPECT_EQ(description(c.value), c.expected);
    }
}

// 1e300 seconds lies beyond what a calendar can place, yet some text still comes back. Infinity
// and NaN are written as "inf" and "nan".
TEST(Description, OutOfRangeDatesAndOddNumbersNeverFail) {
    EXPECT_FALSE(description(Value(Date::fromTimeIntervalSinceReferenceDate(1e300))).empty());
    EXPECT_EQ(description(Value(std::numeric_limits<double>::infinity())), "inf");
    EXPECT_EQ(description(Value(std::nan(""))), "nan");
}

} // namespace
} // namespace foundation
