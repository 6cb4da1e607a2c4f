/*
 * Tests the amplitude back end against a real client whose uploads go to a recording target, with
 * a fixed clock and a test data directory. Each test drives the provider, then flushes its client
 * and reads what reached the target. The tests cover name and key mapping, the user ID, and the
 * identify events sent for set, set-once and add.
 */
#include "AmplitudeAnalyticsProvider.h"
#include "RecordingTarget.h"

#include "foundation/Clock.h"
#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

namespace analytics {
namespace {

using json = nlohmann::ordered_json;

class AmplitudeAnalyticsProviderTest : public ::testing::Test {
protected:
    // Runs from the provider's initializer, so data and target must already be built; they are,
    // because they are declared before provider.
    std::shared_ptr<analyticsclient::Client> makeClient() {
        auto configuration = AmplitudeAnalyticsProvider::configuration("provider-key");
        configuration.storageDirectory = data.path() / "client";
        configuration.uploadTarget = target;
        return std::make_shared<analyticsclient::Client>(configuration);
    }

    std::vector<json> uploadedEvents() {
        // Flushes first so that queued events are in the target before they are read.
        provider.amplitude()->flush();
        return target->events();
    }

    foundation::testing::ScopedDataDirectory data;
    foundation::ScopedClock clock{foundation::Date::fromTimeIntervalSince1970(1'700'000'000.0)};
    std::shared_ptr<testing::RecordingTarget> target = std::make_shared<testing::RecordingTarget>();
    // Declared last because members are initialized in declaration order, and makeClient reads
    // data and target.
    AmplitudeAnalyticsProvider provider{makeClient()};
};

TEST_F(AmplitudeAnalyticsProviderTest, SendsMappedNamesAndKeysWithUntouchedValues) {
    // The parenthesized payload is cut from the name and the camel case is split; parameter keys
    // are mapped, but "blueWaves" stays as it is.
    provider.sendEvent("awAppAddWatchFaceAddTap(watchFace: KavelinWatchApp_Extension.AWEvent.WatchFace.wave)",
                       foundation::Dictionary{{"watchFace", "blueWaves"}, {"itemCount", 2}});
    provider.sendEvent("awAppOpened", std::nullopt);

    const auto events = uploadedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event_type"], "aw app add watch face add tap");
    EXPECT_EQ(events[0]["event_properties"], json::parse(R"({"item count": 2, "watch face": "blueWaves"})"));
    // Absent parameters still reach the client as a map.
    EXPECT_EQ(events[1]["event_type"], "aw app opened");
    EXPECT_EQ(events[1]["event_properties"], json::object());
}

TEST_F(AmplitudeAnalyticsProviderTest, UserIdGoesToTheClient) {
    provider.setUserID("keychain-user");
    EXPECT_EQ(provider.userID(), "keychain-user");
    provider.sendEvent("awAppOpened", std::nullopt);
    EXPECT_EQ(uploadedEvents().at(0)["user_id"], "keychain-user");
}

// Each of the three calls sends exactly one identify event, carrying all of its operations.
TEST_F(AmplitudeAnalyticsProviderTest, EachPathSendsOneIdentifyOfItsOperations) {
    provider.setUserProperties({{"favouriteFace", "blueWaves"}, {"plan", "Pro"}});
    provider.setOnceUserProperties({{"firstOpenedOn", "Monday"}});
    provider.addUserProperties({{"valuesAdded", "42"},
                                {"plusSeven", "+7"},
                                {"minusThree", "-3"},
                                {"half", "1.5"},
                                {"thousand", "1e3"},
                                {"upperExponent", "1E3"},
                                {"notANumber", "NaN"},
                                {"lonePlus", "+"},
                                {"empty", ""},
                                {"huge", "99999999999999999999"}});

    const auto events = uploadedEvents();
    ASSERT_EQ(events.size(), 3u);
    for (const auto& event : events)
        EXPECT_EQ(event["event_type"], "$identify");
    // Value texts are mapped like names.
    EXPECT_EQ(events[0]["user_properties"],
              json::parse(R"({"$set": {"favourite face": "blue waves", "plan": "pro"}})"));
    EXPECT_EQ(events[1]["user_properties"], json::parse(R"({"$setOnce": {"first opened on": "monday"}})"));
    // "1E3" and "NaN" are missing because mapping turns them into "1 e 3" and "na n", which are
    // not numbers. "+" and "" add nothing. "huge" is past 64 bits, so it is read as a float,
    // giving 1e20.
    EXPECT_EQ(events[2]["user_properties"], json::parse(R"({"$add": {"values added": 42, "plus seven": 7,
        "minus three": -3, "half": 1.5, "thousand": 1000.0, "huge": 1e20}})"));
}

// Even with no properties, the set path still sends one identify event, with an empty property
// object.
TEST_F(AmplitudeAnalyticsProviderTest, EmptyMapStillSendsAnEmptyIdentify) {
    provider.setUserProperties({});
    const auto events = uploadedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event_type"], "$identify");
    EXPECT_EQ(events[0]["user_properties"], json::object());
}

} // namespace
} // namespace analytics
