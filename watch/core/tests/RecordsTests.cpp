/*
 * Reading single records from dictionaries, writing them back, and coding whole lists as
 * property-list bytes for both record kinds. fromDictionary yields nothing unless every required
 * key holds the right kind of value: a Date for "date", text for "id" and "calculatedValue", and a
 * whole number from 0 to 65535 for "value". decodeRecords fails the whole list if any one entry is
 * bad. recordsFromDictionaries instead skips bad dictionaries, but fails on any element that is
 * not a dictionary. Equality and hashing of records use the id alone, so lists of records compare
 * by their ids in order.
 */
#include "watch/core/HeartRate.h"
#include "watch/core/OxygenSaturation.h"
#include "watch/core/RecordCoding.h"

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

namespace watch {
namespace {

using foundation::Array;
using foundation::Date;
using foundation::Dictionary;
using foundation::Value;

// One fixed instant shared by every test here. Only its equality matters.
const Date someDate = Date::fromTimeIntervalSince1970(1797413400);

// The four keys an oxygen record needs. Heart-rate cases reuse it with "calculatedValue" removed.
Dictionary oxygenDictionary() {
    return {{"id", Value("A")},
            {"date", Value(someDate)},
            {"value", Value(97)},
            {"calculatedValue", Value("low")}};
}

TEST(OxygenSaturationFromDictionary, ReadsAllFourFields) {
    auto record = OxygenSaturation::fromDictionary(oxygenDictionary());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->id, "A");
    EXPECT_EQ(record->date, someDate);
    EXPECT_EQ(record->value, 97);
    EXPECT_EQ(record->calculatedValue, "low");
}

// One candidate for the "value" key. An empty expected means both record kinds must refuse it.
struct ValueCase {
    const char* name;
    Value value;
    std::optional<std::uint16_t> expected;
};

// Lets gtest print a case by its name instead of dumping the Value.
void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.name;
}

class RecordValueTest : public ::testing::TestWithParam<ValueCase> {};

// Each value is put into both an oxygen dictionary and a heart-rate dictionary, so both readers
// must agree on what counts as a valid value.
TEST_P(RecordValueTest, ValueMustBeAWholeNumberThatFitsSixteenBits) {
    auto oxygen = oxygenDictionary();
    oxygen["value"] = GetParam().value;
    // Copied after the value is replaced, so both dictionaries carry the same candidate.
    Dictionary heartRate = oxygen;
    heartRate.erase("calculatedValue");

    auto readOxygen = OxygenSaturation::fromDictionary(oxygen);
    auto readHeartRate = HeartRate::fromDictionary(heartRate);
    if (GetParam().expected) {
        ASSERT_TRUE(readOxygen);
        ASSERT_TRUE(readHeartRate);
        EXPECT_EQ(readOxygen->value, *GetParam().expected);
        EXPECT_EQ(readHeartRate->value, *GetParam().expected);
    } else {
        EXPECT_FALSE(readOxygen);
        EXPECT_FALSE(readHeartRate);
    }
}

// 97.0 passes because it is whole, while 97.5 fails. 65536 is one past the 16-bit limit. The text
// "97" is not parsed as a number, and booleans and dates are refused even though they could be
// converted.
INSTANTIATE_TEST_SUITE_P(
    Values, RecordValueTest,
    ::testing::Values(
        ValueCase{"integer", Value(97), 97}, ValueCase{"zero", Value(0), 0},
        ValueCase{"largest", Value(65535), 65535}, ValueCase{"unsignedInteger", Value(std::uint64_t{97}), 97},
        ValueCase{"wholeReal", Value(97.0), 97}, ValueCase{"fraction", Value(97.5), std::nullopt},
        ValueCase{"negative", Value(-1), std::nullopt}, ValueCase{"tooLarge", Value(65536), std::nullopt},
        ValueCase{"hugeReal", Value(1e300), std::nullopt}, ValueCase{"text", Value("97"), std::nullopt},
        ValueCase{"boolean", Value(true), std::nullopt}, ValueCase{"date", Value(someDate), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// One key to damage in an otherwise valid oxygen dictionary.
struct MalformedCase {
    const char* name;
    const char* key;
    std::optional<Value> value; // absent: the key is removed
};

void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.name;
}

class MalformedOxygenTest : public ::testing::TestWithParam<MalformedCase> {};

// Either replaces the key's value or removes the key, depending on the case.
TEST_P(MalformedOxygenTest, GivesNoRecord) {
    auto dictionary = oxygenDictionary();
    if (GetParam().value)
        dictionary[GetParam().key] = *GetParam().value;
    else
        dictionary.erase(GetParam().key);
    EXPECT_FALSE(OxygenSaturation::fromDictionary(dictionary));
}

// A date given as seconds or as text is refused: only a Date value counts. A class given as a
// number is also refused.
INSTANTIATE_TEST_SUITE_P(
    Fields, MalformedOxygenTest,
    ::testing::Values(
        MalformedCase{"noId", "id", std::nullopt}, MalformedCase{"numericId", "id", Value(7)},
        MalformedCase{"noDate", "date", std::nullopt},
        MalformedCase{"dateAsSeconds", "date", Value(1797413400.0)},
        MalformedCase{"dateAsText", "date", Value("2026-12-16 09:30:00 +0000")},
        // Dates of damaged data: a list holding one could not be stored and read back.
        MalformedCase{"dateAfterYear9999", "date", Value(Date::fromTimeIntervalSince1970(1e12))},
        MalformedCase{"dateNotANumber", "date",
                      Value(Date::fromTimeIntervalSince1970(std::numeric_limits<double>::quiet_NaN()))},
        MalformedCase{"noValue", "value", std::nullopt},
        MalformedCase{"noCalculatedValue", "calculatedValue", std::nullopt},
        MalformedCase{"numericCalculatedValue", "calculatedValue", Value(1)}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown key holding an array is ignored. Removing "calculatedValue" breaks only the oxygen
// reading.
TEST(RecordFromDictionary, HeartRateNeedsNoClassAndIgnoresExtraKeys) {
    auto dictionary = oxygenDictionary();
    dictionary["extra"] = Value(Array{Value(1)});
    auto record = HeartRate::fromDictionary(dictionary);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value, 97);

    dictionary.erase("calculatedValue");
    EXPECT_TRUE(HeartRate::fromDictionary(dictionary));
    EXPECT_FALSE(OxygenSaturation::fromDictionary(dictionary));
}

// The class text is not checked against the four level names. Any text is kept as it came.
TEST(RecordFromDictionary, KeepsAnyClassTextUnchanged) {
    auto dictionary = oxygenDictionary();
    dictionary["calculatedValue"] = Value("Unheard Of");
    ASSERT_TRUE(OxygenSaturation::fromDictionary(dictionary));
    EXPECT_EQ(OxygenSaturation::fromDictionary(dictionary)->calculatedValue, "Unheard Of");
}

// a and b differ in date and value but share an id, so they are equal and hash alike. The set of
// three therefore holds two records.
TEST(RecordIdentity, EqualityAndHashUseTheIdAlone) {
    const OxygenSaturation a{"same", someDate, 90, "low"};
    const OxygenSaturation b{"same", someDate.addingTimeInterval(60), 99, "normal"};
    const OxygenSaturation c{"other", someDate, 90, "low"};
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<OxygenSaturation>{}(a), std::hash<OxygenSaturation>{}(b));
    EXPECT_NE(a, c);
    EXPECT_EQ((std::unordered_set<OxygenSaturation>{a, b, c}.size()), 2u);

    EXPECT_EQ((HeartRate{"x", someDate, 1}), (HeartRate{"x", someDate.addingTimeInterval(1), 2}));
    EXPECT_NE((HeartRate{"x", someDate, 1}), (HeartRate{"y", someDate, 1}));
}

// Vector equality compares elements with the record's ==, so a list whose records changed only in
// date or value still compares equal. Order and length do count.
TEST(RecordIdentity, ListsCompareByIdsInOrder) {
    const HeartRate a{"a", someDate, 60};
    const HeartRate b{"b", someDate, 70};
    const HeartRate aChanged{"a", someDate.addingTimeInterval(5), 61};
    EXPECT_EQ((std::vector<HeartRate>{a, b}), (std::vector<HeartRate>{aChanged, b}));
    EXPECT_NE((std::vector<HeartRate>{a, b}), (std::vector<HeartRate>{b, a}));
    EXPECT_NE((std::vector<HeartRate>{a}), (std::vector<HeartRate>{a, b}));
    // An empty list differs from a one-record list, so clearing a list is seen as a change.
    EXPECT_NE(std::vector<HeartRate>{}, (std::vector<HeartRate>{a})) << "emptying a list is a change";
}

// Matching is exact: case, surrounding spaces and unknown words all give nothing. rawValue and
// oxygenSaturationLevel round-trip each of the four levels.
TEST(OxygenSaturationLevelFrom, NamesExactlyTheFourTexts) {
    EXPECT_EQ(oxygenSaturationLevel("normal"), OxygenSaturationLevel::normal);
    EXPECT_EQ(oxygenSaturationLevel("low"), OxygenSaturationLevel::low);
    EXPECT_EQ(oxygenSaturationLevel("extreme"), OxygenSaturationLevel::extreme);
    EXPECT_EQ(oxygenSaturationLevel("none"), OxygenSaturationLevel::none);
    for (auto level : {OxygenSaturationLevel::normal, OxygenSaturationLevel::low,
                       OxygenSaturationLevel::extreme, OxygenSaturationLevel::none})
        EXPECT_EQ(oxygenSaturationLevel(rawValue(level)), level);
    for (const char* text : {"Normal", "LOW", " low", "low ", "", "high", "slightlyLow"})
        EXPECT_FALSE(oxygenSaturationLevel(text)) << text;
}

// "value" must be written as an integer, not a real. A heart rate writes exactly three keys and no
// class.
TEST(RecordCoding, WritesExactlyTheListedKeys) {
    const OxygenSaturation oxygen{"A", someDate, 97, "none"};
    const Value encoded = oxygen.encoded();
    const Dictionary* coded = encoded.dictionary();
    ASSERT_TRUE(coded);
    EXPECT_EQ(coded->size(), 4u);
    EXPECT_EQ(*coded->at("id").string(), "A");
    EXPECT_EQ(coded->at("date").date(), someDate);
    EXPECT_EQ(coded->at("value").type(), Value::Type::integer);
    EXPECT_EQ(coded->at("value").exactInteger<int>(), 97);
    EXPECT_EQ(*coded->at("calculatedValue").string(), "none");

    const Value encodedHeartRate = HeartRate{"B", someDate, 64}.encoded();
    const Dictionary* codedHeartRate = encodedHeartRate.dictionary();
    ASSERT_TRUE(codedHeartRate);
    EXPECT_EQ(codedHeartRate->size(), 3u);
    EXPECT_FALSE(codedHeartRate->contains("calculatedValue"));
}

// A quarter-second offset, the 0 and 65535 extremes, and a class outside the four names all
// survive a round trip unchanged.
TEST(RecordCoding, ListRoundTripsWithEveryField) {
    const std::vector<OxygenSaturation> list{{"A", someDate, 0, "normal"},
                                             {"B", someDate.addingTimeInterval(-0.25), 65535, "odd text"}};
    auto decoded = decodeRecords<OxygenSaturation>(encodeRecords(list));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 2u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ((*decoded)[i].id, list[i].id);
        EXPECT_EQ((*decoded)[i].date, list[i].date);
        EXPECT_EQ((*decoded)[i].value, list[i].value);
        EXPECT_EQ((*decoded)[i].calculatedValue, list[i].calculatedValue);
    }
}

// Twenty records where entry 7 alone lacks "calculatedValue".
TEST(RecordCoding, OneBadRecordMakesTheWholeListUndecodable) {
    Array twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back(OxygenSaturation{std::to_string(i), someDate, 95, "none"}.encoded());
    (*twenty[7].dictionary()).erase("calculatedValue");
    auto bytes = foundation::encodePropertyList(Value(twenty));
    // The oxygen decode fails as a whole rather than returning 19 records.
    EXPECT_FALSE(decodeRecords<OxygenSaturation>(bytes));
    // The same list reads as heart rates, which have no class.
    ASSERT_TRUE(decodeRecords<HeartRate>(bytes));
    EXPECT_EQ(decodeRecords<HeartRate>(bytes)->size(), 20u);
}

// A top-level dictionary, an array of text, a truncated binary header and empty bytes all fail. An
// empty array succeeds as an empty list.
TEST(RecordCoding, NonListsAndGarbageDoNotDecode) {
    EXPECT_FALSE(decodeRecords<HeartRate>(foundation::encodePropertyList(Value(Dictionary{}))));
    EXPECT_FALSE(decodeRecords<HeartRate>(foundation::encodePropertyList(Value(Array{Value("text")}))));
    EXPECT_FALSE(decodeRecords<HeartRate>(foundation::Data{'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xFF}));
    EXPECT_FALSE(decodeRecords<HeartRate>(foundation::Data{}));
    ASSERT_TRUE(decodeRecords<HeartRate>(foundation::encodePropertyList(Value(Array{}))));
}

// The id-only dictionary is skipped, leaving 2 records. A text element in the array, or a value
// that is not an array at all, fails the whole call.
TEST(RecordsFromDictionaries, SkipsBadEntriesButRefusesNonDictionaries) {
    const Value valid(oxygenDictionary());
    const Value idOnly(Dictionary{{"id", Value("B")}});
    auto skipped = recordsFromDictionaries<OxygenSaturation>(Value(Array{valid, idOnly, valid}));
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->size(), 2u);
    EXPECT_FALSE(recordsFromDictionaries<OxygenSaturation>(Value(Array{valid, Value("text")})));
    EXPECT_FALSE(recordsFromDictionaries<OxygenSaturation>(valid));
    ASSERT_TRUE(recordsFromDictionaries<OxygenSaturation>(Value(Array{})));
    EXPECT_TRUE(recordsFromDictionaries<OxygenSaturation>(Value(Array{}))->empty());
}

// The value is printed as a whole number followed by "%", with no upper bound: 65535 gives
// "65535%".
TEST(OxygenSaturationText, AValueIsShownAsAWholePercentage) {
    for (const auto& [value, text] : std::vector<std::pair<std::uint16_t, std::string>>{
             {91, "91%"}, {0, "0%"}, {100, "100%"}, {65535, "65535%"}})
        EXPECT_EQ((OxygenSaturation{"id", foundation::Date(), value, "none"}.percentText()), text);
}

} // namespace
} // namespace watch
