/*
 * Checks how add turns a text into an add operation, running each table row on a fresh Identify.
 * Integers within the signed 64-bit range stay exact, and larger values fall through to a float.
 * Decimal, hexadecimal and infinity forms become floats, while blanks, commas, lone signs and
 * embedded NUL characters add nothing.
 */
#include "IdentifyAdd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace analytics {
namespace {

using analyticsclient::Identify;

// When added is present, the row expects exactly one add entry with that value; when it is absent,
// the Identify must stay empty.
struct AddCase {
    std::string text;
    // Absent: no operation at all.
    std::optional<Identify::OperationValue> added;
};

// The two range ends must stay integers. One past the maximum shows the float fallback.
const std::vector<AddCase> addCases = {
    {"42", std::int64_t{42}},
    {"+7", std::int64_t{7}},
    {"-3", std::int64_t{-3}},
    {"0", std::int64_t{0}},
    {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
    {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
    // Past 64 bits the text is still a number, read as a float.
    {"9223372036854775808", 9223372036854775808.0f},
    {"-99999999999999999999", -1e20f},
    {"1.5", 1.5f},
    {"1e3", 1000.0f},
    {".5", 0.5f},
    {"0x1p3", 8.0f},
    {"inf", std::numeric_limits<float>::infinity()},
    // What mapping makes of 1E3 and NaN is no number.
    {"1 e 3", std::nullopt},
    {"na n", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"", std::nullopt},
    {"+-5", std::nullopt},
    {" 42", std::nullopt},
    {"42 ", std::nullopt},
    {"\t1.5", std::nullopt},
    {"1.5x", std::nullopt},
    {"1,5", std::nullopt},
    {std::string("4\0"
                 "2",
                 3),
     std::nullopt},
    {"forty-two", std::nullopt},
};

// A fresh Identify per row means each row's entries hold only that row's operation.
TEST(IdentifyAddTest, ReadsIntegersThenFloatsAndSkipsTheRest) {
    for (const auto& row : addCases) {
        Identify identify;
        add(identify, "visits", row.text);
        if (!row.added) {
            EXPECT_TRUE(identify.empty()) << '"' << row.text << '"';
            continue;
        }
        ASSERT_EQ(identify.entries().size(), 1u) << row.text;
        const auto& entry = identify.entries()[0];
        EXPECT_EQ(entry.operation, Identify::Operation::add);
        EXPECT_EQ(entry.property, "visits");
        EXPECT_EQ(entry.value, *row.added) << row.text;
    }
}

// Kept out of the table because NaN never compares equal, so the test checks the float alternative
// with isnan instead.
TEST(IdentifyAddTest, NotANumberWordIsAFloat) {
    Identify identify;
    add(identify, "ratio", "nan");
    ASSERT_EQ(identify.entries().size(), 1u);
    const auto* value = std::get_if<float>(&identify.entries()[0].value);
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(std::isnan(*value));
}

} // namespace
} // namespace analytics
