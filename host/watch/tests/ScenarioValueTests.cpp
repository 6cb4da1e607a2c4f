/*
 * Checks how scenario JSON becomes property-list values and the rule Fields applies to whole
 * numbers. It covers which JSON kinds map to which value kinds, the tagged "$date" and "$data"
 * objects, the path each refusal names, the nesting limit, and how parseScenario refuses numbers a
 * double cannot hold. Each test feeds parsed JSON straight to valueFromJson, a Fields reader or
 * parseScenario and checks the result together with the error text.
 */
#include "ScenarioValue.h"
#include "StepFields.h"

#include <gtest/gtest.h>

namespace watchhost {
namespace {

using foundation::Date;
using foundation::Value;
using nlohmann::json;

// The text must be valid JSON, since json::parse throws otherwise; error receives valueFromJson's
// message when it gives nothing.
std::optional<Value> read(const char* text, std::string& error) {
    return valueFromJson(json::parse(text), error);
}

TEST(ScenarioValue, MapsJsonKindsToPropertyListKinds) {
    std::string error;
    auto value = read(R"({"text": "a", "integer": 97, "negative": -1, "real": 97.5, "whole real": 92.0,
                         "flag": true, "list": [1, "b"], "nested": {"x": false}})",
                      error);
    ASSERT_TRUE(value) << error;
    const auto& dictionary = *value->dictionary();
    EXPECT_EQ(*dictionary.at("text").string(), "a");
    EXPECT_EQ(dictionary.at("integer").exactInteger<int>(), 97);
    EXPECT_EQ(dictionary.at("negative").exactInteger<int>(), -1);
    EXPECT_EQ(dictionary.at("real").type(), Value::Type::real);
    // A whole number written with a point stays a real here, unlike in a whole-number field, which
    // reads 92.0 as 92.
    EXPECT_EQ(dictionary.at("whole real").type(), Value::Type::real);
    EXPECT_EQ(dictionary.at("flag").boolean(), true);
    EXPECT_EQ(dictionary.at("list").array()->size(), 2u);
    EXPECT_EQ(dictionary.at("nested")["x"]->boolean(), false);
}

TEST(ScenarioValue, WritesDatesAndDataAsTaggedObjects) {
    std::string error;
    auto value = read(R"([{"$date": "2026-12-16T09:30:00Z"}, {"$date": "2001-01-01T00:00:00.5Z"},
                         {"$data": "AAEC/w=="}, {"$date": "x", "other": 1}])",
                      error);
    ASSERT_TRUE(value) << error;
    const auto& array = *value->array();
    EXPECT_EQ(array[0].date(), Date::fromTimeIntervalSince1970(1797413400));
    EXPECT_EQ(array[1].date(), Date::fromTimeIntervalSinceReferenceDate(0.5));
    EXPECT_EQ(*array[2].data(), (foundation::Data{0, 1, 2, 255}));
    // A "$date" key is a date only when it is the object's sole key; with a second key the object
    // stays a dictionary.
    EXPECT_EQ(array[3].type(), Value::Type::dictionary) << "only a lone tag is a date";
}

TEST(ScenarioValue, RefusesWhatHasNoPropertyListFormAndSaysWhere) {
    struct Case {
        const char* json;
        const char* where;
    };
    // Each case pairs input that has no property-list form with the path the error must start
    // with.
    for (const Case& c : {Case{R"({"a": null})", "value.a"}, Case{R"([1, [null]])", "value[1][0]"},
                          Case{R"({"d": {"$date": "2026-13-01T00:00:00Z"}})", "value.d"},
                          Case{R"({"d": {"$date": "2026-02-30T00:00:00Z"}})", "value.d"},
                          Case{R"({"d": {"$date": "2026-12-16 09:30:00"}})", "value.d"},
                          Case{R"({"d": {"$date": 1797413400}})", "value.d"},
                          Case{R"({"b": {"$data": "not base64!"}})", "value.b"}}) {
        std::string error;
        EXPECT_FALSE(read(c.json, error)) << c.json;
        // rfind from position 0 tests that the error begins with the path rather than merely
        // containing it.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
    }
}

TEST(ScenarioValue, RefusesValuesNestedMoreThan512Deep) {
    // depth opening brackets followed by as many closing ones give an array nested depth levels.
    auto nested = [](std::size_t depth) {
        return json::parse(std::string(depth, '[') + std::string(depth, ']'));
    };
    std::string error;
    // 512 levels are the most that are accepted; one more is refused with the depth in the
    // message.
    EXPECT_TRUE(valueFromJson(nested(512), error)) << error;
    EXPECT_FALSE(valueFromJson(nested(513), error));
    EXPECT_NE(error.find("nested more than 512 levels deep"), std::string::npos) << error;
}

// One rule for every number a scenario gives: a whole-number field (a reading, a timeline's
// limit) takes the number's value however it is written, -0.0 being 0; a fraction or a value out
// of range is refused, in a reading as in a limit.
TEST(StepFields, WholeNumbersAreReadByTheirValue) {
    struct Case {
        const char* number;
        std::optional<std::int64_t> expected;
    };
    for (const Case& c :
         {Case{"97", 97}, Case{"97.0", 97}, Case{"0", 0}, Case{"-0", 0}, Case{"-0.0", 0}, Case{"0.0", 0},
          Case{"1e3", 1000}, Case{"97.5", std::nullopt}, Case{"-1", std::nullopt},
          Case{"70000", std::nullopt}, Case{"1e-300", std::nullopt}, Case{"\"97\"", std::nullopt}}) {
        // Each case becomes the one-field object {"n": ...}.
        const auto step = json::parse(std::string(R"({"n": )") + c.number + "}");
        Fields limit(step);
        // The limit range 0 to 1000 and a reading's 0 to 65535 agree on every case: 1e3 is 1000
        // for both, 70000 is out of both, and 1e-300 is a fraction for both.
        EXPECT_EQ(limit.wholeNumber("n", 0, 1000), c.expected) << c.number;
        EXPECT_EQ(limit.error().has_value(), !c.expected) << c.number;
        // A fresh Fields for the second reader, so the problem kept by the first cannot show up as
        // the second's error.
        Fields reading(step);
        EXPECT_EQ(reading.reading("n"), c.expected) << c.number;
        EXPECT_EQ(reading.error().has_value(), !c.expected) << c.number;
    }
}

// A number outside a double's range is refused whichever way it leaves it; zero written any way,
// and the smallest normal double, are numbers like any other.
TEST(ScenarioText, NumbersOutsideADoubleAreRefusedBothWays) {
    struct Case {
        const char* text;
        const char* refusal; // nothing: read
    };
    for (const Case& c :
         {Case{"[1e400]", "number overflow"}, Case{"[-1e400]", "number overflow"},
          Case{"[1e-400]", "number underflow parsing '1e-400'"}, Case{"[-2.5e-330]", "number underflow"},
          Case{"[1e-310]", "number underflow"}, Case{"[0.0]", nullptr}, Case{"[-0.0]", nullptr},
          Case{"[0e-400]", nullptr}, Case{"[0.000e5]", nullptr}, Case{"[2.2250738585072014e-308]", nullptr},
          Case{"[1e-300]", nullptr}}) {
        // A null refusal marks a number that must be read.
        if (!c.refusal) {
            EXPECT_NO_THROW(parseScenario(c.text)) << c.text;
            continue;
        }
        // A refused number must throw a json exception whose text holds the expected refusal;
        // returning normally is a failure.
        try {
            parseScenario(c.text);
            ADD_FAILURE() << c.text << " was read";
        } catch (const json::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
        }
    }
    // Input cut short is a parse error, a different exception from the range refusals above.
    EXPECT_THROW(parseScenario("[1,"), json::parse_error);
}

// Dates with a four-digit year only, in every form a scenario gives them.
TEST(ScenarioValue, DatesOutsideTheYears1To9999AreRefused) {
    // One error string serves all three reads; its text is only printed when a read that should
    // succeed fails.
    std::string error;
    EXPECT_FALSE(read(R"({"d": {"$date": "0000-06-01T00:00:00Z"}})", error));
    EXPECT_TRUE(read(R"({"d": {"$date": "0001-01-01T00:00:00Z"}})", error)) << error;
    EXPECT_TRUE(read(R"({"d": {"$date": "9999-12-31T23:59:59Z"}})", error)) << error;
}

} // namespace
} // namespace watchhost
