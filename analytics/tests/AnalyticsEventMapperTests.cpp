#include "AnalyticsEventMapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace analytics {
namespace {

struct MappingCase {
    std::string input;
    std::string blank;
    std::string underscore;
};

// The first rows are the wording the service has always received; changing one renames an
// event in every report.
const std::vector<MappingCase> mappingCases = {
    {"awAppOpened", "aw app opened", "aw_app_opened"},
    {"o2ValuesFirstSeen", "o2 values first seen", "o2_values_first_seen"},
    {"awAppAddWatchFaceAddTap(watchFace: KavelinWatchApp_Extension.AWEvent.WatchFace.gradient)",
     "aw app add watch face add tap", "aw_app_add_watch_face_add_tap"},
    {"XMLParserError", "xml parser error", "xml_parser_error"},
    {"Level2Reached", "level2 reached", "level2_reached"},
    {"ABC1", "abc 1", "abc_1"},
    {"A1B2", "a 1 b 2", "a_1_b_2"},
    {"userID", "user id", "user_id"},
    {"watch_face", "watch_face", "watch_face"},
    // The cut trims blanks and line breaks, then quotes; a blank inside stays.
    {"  Event Name (payload: 1)", "event name", "event name"},
    {"\n\t EventName\u00a0(x)", "event name", "event_name"},
    {"\"quotedName\"(rest)", "quoted name", "quoted_name"},
    {"\" spaced \"(rest)", " spaced ", " spaced "},
    // Without a parenthesis nothing is trimmed.
    {"  leadingBlanks", "  leading blanks", "  leading_blanks"},
    {"", "", ""},
    {"(onlyPayload)", "", ""},
    // Characters of more than one UTF-16 unit take part like any other, up to the end.
    {"\U0001F600\U0001F600\U0001F600awAppOpened", "\U0001F600\U0001F600\U0001F600aw app opened",
     "\U0001F600\U0001F600\U0001F600aw_app_opened"},
    {"\U0001F44D\U0001F3FDthumbsUpXMLParser", "\U0001F44D\U0001F3FDthumbs up xml parser",
     "\U0001F44D\U0001F3FDthumbs_up_xml_parser"},
    {"Cafe\u0301OpenNowOK", "cafe\u0301open now ok", "cafe\u0301open_now_ok"},
    {"\u00c9coleNormale", "\u00e9cole normale", "\u00e9cole_normale"},
    // Full lower-casing: a dotted capital I becomes two characters, a final sigma its own form.
    {"\u0130stanbulTrip", "i\u0307stanbul trip", "i\u0307stanbul_trip"},
    {"\u039f\u0394\u039f\u03a3", "\u03bf\u03b4\u03bf\u03c2", "\u03bf\u03b4\u03bf\u03c2"},
    // Bytes that are not UTF-8 come out as replacement characters rather than failing.
    {"bad\xff"
     "Byte",
     "bad\ufffd"
     "byte",
     "bad\ufffd"
     "byte"},
};

TEST(AnalyticsEventMapperTest, MapsNamesWithEachTemplate) {
    const AmplitudeAnalyticsEventMapper amplitude;
    const FirebaseAnalyticsEventMapper firebase;
    for (const auto& row : mappingCases) {
        EXPECT_EQ(amplitude.mapName(row.input), row.blank) << row.input;
        EXPECT_EQ(firebase.mapName(row.input), row.underscore) << row.input;
    }
}

TEST(AnalyticsEventMapperTest, MapsParameterKeysAndLeavesValuesAlone) {
    const AmplitudeAnalyticsEventMapper amplitude;
    EXPECT_TRUE(amplitude.mapParameters({}).empty());

    const foundation::Dictionary parameters = {
        {"watchFace", "blueWaves"},
        {"countOfItems", 3},
        {"nestedMap", foundation::Dictionary{{"innerKey", "innerValue"}}},
    };
    const foundation::Dictionary expected = {
        {"watch face", "blueWaves"},
        {"count of items", 3},
        {"nested map", foundation::Dictionary{{"innerKey", "innerValue"}}},
    };
    EXPECT_EQ(amplitude.mapParameters(parameters), expected);
}

TEST(AnalyticsEventMapperTest, CollidingKeysKeepOneValue) {
    const FirebaseAnalyticsEventMapper firebase;
    const auto mapped = firebase.mapParameters({{"userId", 1}, {"user_id", 2}});
    ASSERT_EQ(mapped.size(), 1u);
    // In the map's order "userId" comes before "user_id"; the later key wins.
    EXPECT_EQ(mapped.at("user_id"), foundation::Value(2));
}

} // namespace
} // namespace analytics
