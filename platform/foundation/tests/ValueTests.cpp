/*
 * Tests foundation::Value through its public interface: lossless conversion to fixed-width
 * integers, the typed accessors and equality. Each test builds values with the constructors and
 * checks them against literal expectations.
 */
#include "foundation/Value.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(ValueTest, ExactIntegerConvertsOnlyWithoutLoss) {
    struct Case {
        Value value;
        // An empty expectation means the conversion must refuse the value, as for input that is
        // out of range, fractional, NaN, infinite or not a number.
        std::optional<std::uint16_t> expected;
    };
    const std::vector<Case> cases = {
        {Value(97), 97},
        {Value(0), 0},
        {Value(65535), 65535},
        {Value(65536), std::nullopt},
        {Value(-1), std::nullopt},
        {Value(97.0), 97},
        {Value(97.5), std::nullopt},
        {Value(65535.0), 65535},
        {Value(65536.0), std::nullopt},
        {Value(-0.0), 0},
        {Value(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {Value(std::numeric_limits<double>::infinity()), std::nullopt},
        {Value(std::numeric_limits<std::uint64_t>::max()), std::nullopt},
        {Value("97"), std::nullopt},
        {Value(true), std::nullopt},
        {Value(Date()), std::nullopt},
    };
    for (const auto& c : cases) {
        // The case has no label, so the streamed type number identifies a failing case.
        EXPECT_EQ(c.value.exactInteger<std::uint16_t>(), c.expected) << static_cast<int>(c.value.type());
    }
}

TEST(ValueTest, ExactIntegerAtTheEdgesOf64Bits) {
    // This literal is 2^63 as a double, one past the int64 maximum, so it must be refused. Its
    // negative, -2^63, is exactly the minimum and converts.
    EXPECT_EQ(Value(9.2233720368547758e18).exactInteger<std::int64_t>(), std::nullopt);
    EXPECT_EQ(Value(-9.2233720368547758e18).exactInteger<std::int64_t>(),
              std::numeric_limits<std::int64_t>::min());
    // The uint64 maximum converts to uint64 unchanged, a value a double could not hold exactly.
    EXPECT_EQ(Value(std::numeric_limits<std::uint64_t>::max()).exactInteger<std::uint64_t>(),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(Value(-1).exactInteger<std::uint64_t>(), std::nullopt);
}

TEST(ValueTest, AccessorsAnswerAbsentForAnotherType) {
    const Value text("x");
    EXPECT_NE(text.string(), nullptr);
    EXPECT_EQ(text.data(), nullptr);
    EXPECT_EQ(text.array(), nullptr);
    EXPECT_EQ(text.dictionary(), nullptr);
    // These accessors give an empty answer, tested as false, instead of converting the string.
    EXPECT_FALSE(text.boolean());
    EXPECT_FALSE(text.date());
    EXPECT_FALSE(text.number());
    // Subscripting a value that is not a dictionary yields null rather than failing.
    EXPECT_EQ(text["key"], nullptr);

    const Value flag(true);
    EXPECT_FALSE(flag.number()) << "a Boolean is not a number here";
    EXPECT_EQ(flag.boolean(), true);

    const Value entries(Dictionary{{"key", 3}});
    ASSERT_NE(entries["key"], nullptr);
    EXPECT_EQ(entries["key"]->number(), 3.0);
    EXPECT_EQ(entries["other"], nullptr);
}

TEST(ValueTest, EqualityComparesIntegersByValueAcrossKinds) {
    EXPECT_EQ(Value(5), Value(5u));
    // -1 and the uint64 maximum share a bit pattern but differ in value, so they must compare
    // unequal.
    EXPECT_NE(Value(-1), Value(std::numeric_limits<std::uint64_t>::max()));
    EXPECT_NE(Value(5), Value(5.0)) << "an integer and a real stay different kinds";
    EXPECT_NE(Value("5"), Value(5));
    EXPECT_EQ(Value(Array{1, "a"}), Value(Array{1, "a"}));
    // Arrays compare element by element, in order.
    EXPECT_NE(Value(Array{1, "a"}), Value(Array{"a", 1}));
}

// A value read back must equal the one written, a real that is not a number too; otherwise a
// stored NaN would look changed, or not stored, at every comparison.
TEST(ValueTest, EveryValueEqualsItselfANaNToo) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Value(nan), Value(nan));
    // A NaN of the opposite sign nested in a dictionary still compares equal, so nested equality
    // also ignores a NaN's sign.
    EXPECT_EQ(Value(Dictionary{{"limit", Value(nan)}}), Value(Dictionary{{"limit", Value(-nan)}}));
    EXPECT_NE(Value(nan), Value(0.0));
    EXPECT_NE(Value(nan), Value(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(Value(0.0), Value(-0.0)) << "reals still compare by value";
}

} // namespace
} // namespace foundation
