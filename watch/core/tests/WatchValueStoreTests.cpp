#include "watch/core/RecordCoding.h"
#include "watch/core/WatchValueStore.h"

#include "foundation/UserDefaults.h"
#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

namespace watch {
namespace {

using foundation::Array;
using foundation::Date;
using foundation::UserDefaults;
using foundation::Value;

class WatchValueStoreTest : public ::testing::Test {
protected:
    foundation::testing::ScopedDataDirectory dataDirectory;
    UserDefaults& defaults = UserDefaults::standard();
    const Date date = Date::fromTimeIntervalSince1970(1797413400);
};

TEST_F(WatchValueStoreTest, ListsAreAbsentUntilSavedThenKeepTheirOrder) {
    EXPECT_FALSE(loadWatchOxygenSaturations());
    EXPECT_FALSE(loadWatchHeartRates());

    const std::vector<OxygenSaturation> list{{"b", date, 90, "low"},
                                             {"a", date.addingTimeInterval(60), 97, "none"}};
    saveWatchOxygenSaturations(list);
    auto loaded = loadWatchOxygenSaturations();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, list);
    EXPECT_EQ((*loaded)[1].date, date.addingTimeInterval(60));

    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{});
    ASSERT_TRUE(loadWatchOxygenSaturations());
    EXPECT_TRUE(loadWatchOxygenSaturations()->empty()) << "an empty list is stored, not removed";

    saveWatchOxygenSaturations(std::nullopt);
    EXPECT_FALSE(defaults.object(keys::watchOxygenSaturationsData));
}

TEST_F(WatchValueStoreTest, ListsAreStoredAsBinaryPropertyListData) {
    saveWatchHeartRates(std::vector<HeartRate>{{"a", date, 64}});
    auto bytes = defaults.data(keys::watchHeartRateData);
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 8u);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 8), "bplist00");
}

TEST_F(WatchValueStoreTest, WrongTypesAndUndecodableDataReadAsAbsentAndStayStored) {
    for (const Value& stored : {Value("text"), Value(12), Value(Array{}), Value(foundation::Data{1, 2, 3})}) {
        defaults.set(stored, keys::watchHeartRateData);
        EXPECT_FALSE(loadWatchHeartRates());
        EXPECT_EQ(defaults.object(keys::watchHeartRateData), stored) << "a read never repairs what is stored";
    }
}

TEST_F(WatchValueStoreTest, LastMeasuredDate) {
    EXPECT_FALSE(loadLastMeasuredOxygenDate());
    saveLastMeasuredOxygenDate(date);
    EXPECT_EQ(loadLastMeasuredOxygenDate(), date);
    defaults.set(Value(date.timeIntervalSinceReferenceDate()), keys::lastMeasuredOxygenDate);
    EXPECT_FALSE(loadLastMeasuredOxygenDate()) << "a number is not a date";
    saveLastMeasuredOxygenDate(date);
    saveLastMeasuredOxygenDate(std::nullopt);
    EXPECT_FALSE(defaults.object(keys::lastMeasuredOxygenDate));
}

TEST_F(WatchValueStoreTest, ShouldShowWatchNewTrackIsTrueUntilTheTextSaysOtherwise) {
    EXPECT_EQ(loadShouldShowWatchNewTrack(), "true");
    defaults.set(Value("false"), keys::shouldShowWatchNewTrack);
    EXPECT_EQ(loadShouldShowWatchNewTrack(), "false");
    defaults.set(Value(false), keys::shouldShowWatchNewTrack);
    EXPECT_EQ(loadShouldShowWatchNewTrack(), "true") << "only a text counts";
}

TEST_F(WatchValueStoreTest, SentEventIdsNeedAnArrayOfTextsOnly) {
    EXPECT_TRUE(loadSentEventIds().empty());
    defaults.set(Value(Array{Value("awAppLogsViewed"), Value("o2ValuesFirstSeen"), Value("awAppLogsViewed")}),
                 keys::idsOnesSentEvent);
    EXPECT_EQ(loadSentEventIds(), (std::set<std::string>{"awAppLogsViewed", "o2ValuesFirstSeen"}));
    defaults.set(Value(Array{Value("awAppLogsViewed"), Value(5)}), keys::idsOnesSentEvent);
    EXPECT_TRUE(loadSentEventIds().empty());
    defaults.set(Value("awAppLogsViewed"), keys::idsOnesSentEvent);
    EXPECT_TRUE(loadSentEventIds().empty());
}

TEST_F(WatchValueStoreTest, SettingsReadFalseAndZeroWhenAbsent) {
    EXPECT_FALSE(defaults.boolValue(keys::isWatchFaceSet));
    EXPECT_FALSE(defaults.boolValue(keys::isWatchEveryNewValue));
    EXPECT_FALSE(defaults.boolValue(keys::isWatchDangerousValueSwitcher));
    EXPECT_EQ(defaults.doubleValue(keys::iswatchDangerousValueOxygen), 0.0);
}

} // namespace
} // namespace watch
