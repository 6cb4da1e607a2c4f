/*
 * Checks jsonNestedDeeperThan, which tells whether a JSON text nests arrays and objects more than
 * a given number of levels. Brackets inside string literals, escaped quotes included, do not
 * count, and neither do siblings.
 */
#include "foundation/JSONNesting.h"

#include <gtest/gtest.h>

#include <string>

namespace foundation {
namespace {

// Builds depth openers followed by as many closers; e.g. nested(3) is "[[[]]]", three levels deep.
std::string nested(std::size_t depth, char open = '[', char close = ']') {
    return std::string(depth, open) + std::string(depth, close);
}

TEST(JSONNesting, CountsArraysAndObjectsButNotBracketsInStrings) {
    const struct {
        std::string text;
        std::size_t maximum;
        bool deeper;
    } cases[] = {
        {nested(3), 3, false},
        {nested(4), 3, true},
        {R"({"a":{"b":[1]}})", 3, false},
        {R"({"a":{"b":[{}]}})", 3, true},
        {R"(["[[[[", "\"[[[["])", 1, false},
        {"[1][2][3]", 1, false}, // siblings, not nesting
        {"]]]][[", 2, false},     // stray closers do not buy depth
        {std::string(100'000, '['), maximumJsonDepth, true},
        {nested(maximumJsonDepth), maximumJsonDepth, false},
        {"", 0, false},
    };
    // 100,000 unclosed openers must already count as too deep, with no closers needed. Exactly
    // maximumJsonDepth levels must not, so the test is strictly greater than.
    for (const auto& c : cases)
        EXPECT_EQ(jsonNestedDeeperThan(c.text, c.maximum), c.deeper) << c.text.substr(0, 40);
}

} // namespace
} // namespace foundation
