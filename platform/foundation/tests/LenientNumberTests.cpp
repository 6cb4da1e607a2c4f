/*
 * Checks doubleValue. It skips leading whitespace, reads the longest decimal number at the start
 * of the text and ignores whatever follows. When no digits start the text it gives 0.
 */
#include "foundation/LenientNumber.h"

#include <gtest/gtest.h>

#include <limits>

namespace foundation {
namespace {

TEST(LenientNumberTest, ReadsTheLongestNumericPrefix) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double value;
    };
    // An exponent marker with no digits after it is left off, so "1e" and "1e+" give 1. Words such
    // as inf and nan, hex, a leading % and a lone sign or dot give 0. Overflow gives an infinity
    // of the number's sign, and underflow gives 0. A fraction hundreds of digits long is still
    // read, not refused.
    const Case cases[] = {
        {"97", 97},
        {"97%", 97},
        {"  97 %", 97},
        {"\t\n80", 80},
        {"97.5", 97.5},
        {".5", 0.5},
        {"5.", 5},
        {"+12", 12},
        {"-3.25x", -3.25},
        {"1e2", 100},
        {"1e", 1},
        {"1e+", 1},
        {"2E-1", 0.2},
        {"", 0},
        {"abc", 0},
        {"%97", 0},
        {"-", 0},
        {".", 0},
        {"+.e5", 0},
        {"inf", 0},
        {"nan", 0},
        {"0x1A", 0},
        {"1e999", infinity},
        {"-1e999", -infinity},
        {"1e-999", 0},
        {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         0},
        {"1e99999999999999999999999", infinity},
    };
    for (const auto& c : cases)
        EXPECT_EQ(doubleValue(c.text), c.value) << '"' << c.text << '"';
}

} // namespace
} // namespace foundation
