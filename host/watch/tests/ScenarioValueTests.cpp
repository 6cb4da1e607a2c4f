#include "ScenarioValue.h"

#include <gtest/gtest.h>

namespace watchhost {
namespace {

using foundation::Date;
using foundation::Value;
using nlohmann::json;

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
    EXPECT_EQ(array[3].type(), Value::Type::dictionary) << "only a lone tag is a date";
}

TEST(ScenarioValue, RefusesWhatHasNoPropertyListFormAndSaysWhere) {
    struct Case {
        const char* json;
        const char* where;
    };
    for (const Case& c : {Case{R"({"a": null})", "value.a"}, Case{R"([1, [null]])", "value[1][0]"},
                          Case{R"({"d": {"$date": "2026-13-01T00:00:00Z"}})", "value.d"},
                          Case{R"({"d": {"$date": "2026-02-30T00:00:00Z"}})", "value.d"},
                          Case{R"({"d": {"$date": "2026-12-16 09:30:00"}})", "value.d"},
                          Case{R"({"d": {"$date": 1797413400}})", "value.d"},
                          Case{R"({"b": {"$data": "not base64!"}})", "value.b"}}) {
        std::string error;
        EXPECT_FALSE(read(c.json, error)) << c.json;
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
    }
}

TEST(ScenarioValue, RefusesValuesNestedMoreThan512Deep) {
    auto nested = [](std::size_t depth) {
        return json::parse(std::string(depth, '[') + std::string(depth, ']'));
    };
    std::string error;
    EXPECT_TRUE(valueFromJson(nested(512), error)) << error;
    EXPECT_FALSE(valueFromJson(nested(513), error));
    EXPECT_NE(error.find("nested more than 512 levels deep"), std::string::npos) << error;
}

} // namespace
} // namespace watchhost
