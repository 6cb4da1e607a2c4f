/*
 * Drives the static manager through setup and its forwarding calls, using real clients whose
 * outbox file under the test data directory records every uploaded batch. The shared provider list
 * is cleared before and after each test, so no back end carries over. The helpers flush each
 * amplitude client, then parse the outbox line by line into batches and events. The tests cover
 * calls before setup, configurations without keys, ignored back ends, parameters, duplicate types,
 * replacement, IDs, user property routing, upload at exit and text descriptions.
 */
#include "QuillonAnalytics/AnalyticsManager.h"

#include "AmplitudeAnalyticsProvider.h"
#include "AnalyticsManagerState.h"

#include "foundation/Clock.h"
#include "foundation/UUID.h"
#include "foundation/UserDefaults.h"
#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace analytics {
namespace {

using json = nlohmann::ordered_json;

// Counts name() reads, which is mutable because name() is const, so a test can check that the
// manager reads the name once per back end.
class TestEvent : public AnalyticsEvent {
public:
    explicit TestEvent(std::string name, std::vector<AnalyticsProviderType> ignored = {})
        : name_(std::move(name))
        , ignored_(std::move(ignored)) {}

    std::string name() const override {
        ++nameReads;
        return name_;
    }
    std::vector<AnalyticsProviderType> ignoredProviders() const override { return ignored_; }

    mutable int nameReads = 0;

private:
    std::string name_;
    std::vector<AnalyticsProviderType> ignored_;
};

// Uses the protocol's default: no provider ignores it.
class PlainEvent final : public AnalyticsEvent {
public:
    std::string name() const override { return "awAppOpened"; }
};

// Derives from both bases so that the manager's dynamic_cast to ParametrizedEvent succeeds and its
// parameters are sent.
class FaceEvent final : public AnalyticsEvent, public ParametrizedEvent {
public:
    std::string name() const override { return "awAppAddWatchFaceAddTap(watchFace: WatchFace.wave)"; }
    foundation::Dictionary parameters() const override { return {{"watchFace", "blueWaves"}}; }
};

// Equality, together with PropertyHash, lets Property key the unordered maps that the tests pass
// as user property values.
struct Property final : UserProperty {
    std::string key;
    explicit Property(std::string key)
        : key(std::move(key)) {}
    std::string name() const override { return key; }
    bool operator==(const Property& other) const { return key == other.key; }
};

struct PropertyHash {
    std::size_t operator()(const Property& property) const { return std::hash<std::string>()(property.key); }
};

// Only the amplitude key is present, so only amplitude back ends get built.
AnalyticsManager::Config keyed(const std::string& key) {
    return {{ProvidersConfigKeys::amplitudeApiKey, key}};
}

// The manager builds real clients; with the data directory pointed at a test folder, their
// default outbox shows exactly what would have gone to the service.
class AnalyticsManagerTest : public ::testing::Test {
protected:
    // The list is a function-local static shared by every test, so one left from an earlier test
    // would otherwise leak in.
    void SetUp() override { detail::providers().reset(); }
    // Before the data directory goes, so that closing clients write into it.
    void TearDown() override { detail::providers().reset(); }

    std::filesystem::path outbox() const {
        return foundation::UserDefaults::dataDirectory() / "analytics" /
               analyticsclient::OutboxUploadTarget::fileName;
    }

    // Every batch that left, after the current back ends have uploaded what they hold.
    std::vector<json> uploadedBatches() const {
        // Only amplitude clients are flushed; the other back ends hold nothing to upload.
        if (const auto& list = detail::providers()) {
            for (const auto& provider : *list)
                if (auto* amplitude = dynamic_cast<AmplitudeAnalyticsProvider*>(provider.get()))
                    amplitude->amplitude()->flush();
        }
        std::vector<json> batches;
        // Each outbox line is one batch. A missing file leaves the stream failed, which gives no
        // batches.
        std::ifstream in(outbox());
        for (std::string line; std::getline(in, line);)
            batches.push_back(json::parse(line));
        return batches;
    }

    // Flattens the events of all batches, keeping their upload order.
    std::vector<json> uploadedEvents() const {
        std::vector<json> events;
        for (const auto& batch : uploadedBatches())
            for (const auto& event : batch["events"])
                events.push_back(event);
        return events;
    }

    static std::vector<std::string> types(const std::vector<json>& events) {
        std::vector<std::string> result;
        for (const auto& event : events)
            result.push_back(event["event_type"].get<std::string>());
        return result;
    }

    foundation::testing::ScopedDataDirectory data;
    foundation::ScopedClock clock{foundation::Date::fromTimeIntervalSince1970(1'700'000'000.0)};
};

// The early user ID was dropped, so the late event carries no user_id, and the early event never
// appears.
TEST_F(AnalyticsManagerTest, NothingGivenBeforeSetUpIsKeptForLater) {
    AnalyticsManager::sendEvent(TestEvent("earlyEvent"));
    AnalyticsManager::setUserID("early-user");
    AnalyticsManager::setUserProperties(UserPropertyValues{{"plan", "pro"}});
    AnalyticsManager::setOnceUserProperties(UserPropertyValues{{"plan", "pro"}});
    AnalyticsManager::addUserProperties(UserPropertyValues{{"count", "1"}});
    EXPECT_FALSE(detail::providers().has_value());
    EXPECT_EQ(AnalyticsManager::getAmplitudeUserID(), "not set");
    EXPECT_EQ(AnalyticsManager::getAmplitudeDeviceID(), "not set");

    AnalyticsManager::setup(keyed("key"), {AnalyticsProviderType::amplitude});
    AnalyticsManager::sendEvent(TestEvent("lateEvent"));
    const auto events = uploadedEvents();
    EXPECT_EQ(types(events), std::vector<std::string>{"late event"});
    EXPECT_FALSE(events[0].contains("user_id"));
}

// Each of the three configurations leaves a present but empty list, so the following calls reach
// nothing and the outbox stays empty.
TEST_F(AnalyticsManagerTest, ConfigurationWithoutKeysGivesAPresentEmptyList) {
    for (const auto& providersType : std::vector<std::vector<AnalyticsProviderType>>{
             {AnalyticsProviderType::amplitude}, {AnalyticsProviderType::firebase}, {}}) {
        AnalyticsManager::setup({}, providersType);
        ASSERT_TRUE(detail::providers().has_value());
        EXPECT_TRUE(detail::providers()->empty());
        AnalyticsManager::sendEvent(TestEvent("goesNowhere"));
        AnalyticsManager::setUserID("nobody");
        EXPECT_EQ(AnalyticsManager::getAmplitudeUserID(), "not set");
    }
    EXPECT_TRUE(uploadedBatches().empty());
}

TEST_F(AnalyticsManagerTest, EventsSkipTheBackEndsTheyIgnore) {
    // An empty firebase value still builds that back end, because only the key's presence counts.
    // The list order is firebase, then amplitude.
    AnalyticsManager::setup(
        {{ProvidersConfigKeys::amplitudeApiKey, "key"}, {ProvidersConfigKeys::firebaseDeviceID, ""}},
        {AnalyticsProviderType::firebase, AnalyticsProviderType::amplitude});
    ASSERT_EQ(detail::providers()->size(), 2u);

    AnalyticsManager::sendEvent(TestEvent("skipsAmplitude", {AnalyticsProviderType::amplitude}));
    AnalyticsManager::sendEvent(TestEvent("skipsFirebase", {AnalyticsProviderType::firebase}));
    AnalyticsManager::sendEvent(PlainEvent());
    // The firebase back end in front changes nothing: each event reaches amplitude once.
    EXPECT_EQ(types(uploadedEvents()), (std::vector<std::string>{"skips firebase", "aw app opened"}));
}

// FaceEvent's keys are mapped but its value is kept; PlainEvent is not parametrized, so it gets an
// empty property object.
TEST_F(AnalyticsManagerTest, ParametersAreSentOnlyForParametrizedEvents) {
    AnalyticsManager::setup(keyed("key"), {AnalyticsProviderType::amplitude});
    AnalyticsManager::sendEvent(FaceEvent());
    AnalyticsManager::sendEvent(PlainEvent());
    const auto events = uploadedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event_type"], "aw app add watch face add tap");
    EXPECT_EQ(events[0]["event_properties"], json::parse(R"({"watch face": "blueWaves"})"));
    EXPECT_EQ(events[1]["event_properties"], json::object());
}

// Two amplitude back ends mean the name is read twice and two events are uploaded.
TEST_F(AnalyticsManagerTest, TypeListedTwiceSendsTwice) {
    AnalyticsManager::setup(keyed("key"),
                            {AnalyticsProviderType::amplitude, AnalyticsProviderType::amplitude});
    TestEvent event("awAppValueAdded");
    AnalyticsManager::sendEvent(event);
    EXPECT_EQ(event.nameReads, 2);
    EXPECT_EQ(types(uploadedEvents()),
              (std::vector<std::string>{"aw app value added", "aw app value added"}));
}

// The replacement back end starts with no user ID. The outbox ends up with two batches: the first
// client's, uploaded when it was released, and then the second client's.
TEST_F(AnalyticsManagerTest, SecondSetUpReplacesTheFirst) {
    AnalyticsManager::setup(keyed("first-key"), {AnalyticsProviderType::amplitude});
    AnalyticsManager::setUserID("user-1");
    AnalyticsManager::sendEvent(TestEvent("beforeReplacement"));

    AnalyticsManager::setup(keyed("second-key"), {AnalyticsProviderType::amplitude});
    EXPECT_EQ(detail::providers()->size(), 1u);
    EXPECT_EQ(AnalyticsManager::getAmplitudeUserID(), "not set");
    AnalyticsManager::sendEvent(TestEvent("afterReplacement"));

    // The first back end's client uploaded what it held when it was released.
    const auto batches = uploadedBatches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0]["api_key"], "first-key");
    EXPECT_EQ(types(batches[0]["events"]), std::vector<std::string>{"before replacement"});
    EXPECT_EQ(batches[1]["api_key"], "second-key");
    EXPECT_EQ(types(batches[1]["events"]), std::vector<std::string>{"after replacement"});
}

TEST_F(AnalyticsManagerTest, UserIdAndDeviceIdComeFromTheFirstAmplitudeBackEnd) {
    AnalyticsManager::setup(keyed("key"), {AnalyticsProviderType::amplitude});
    EXPECT_EQ(AnalyticsManager::getAmplitudeUserID(), "not set");
    AnalyticsManager::setUserID("user-7");
    EXPECT_EQ(AnalyticsManager::getAmplitudeUserID(), "user-7");
    // The device ID is always present and parses as a UUID, while the firebase ID is always "not
    // set".
    EXPECT_TRUE(foundation::UUID::fromString(AnalyticsManager::getAmplitudeDeviceID()));
    EXPECT_EQ(AnalyticsManager::getFirebaseAppInstanceID(), "not set");
}

// Set-properties go to every back end, so two amplitude back ends give two identical identify
// events.
TEST_F(AnalyticsManagerTest, UserPropertiesReachEveryBackEndAsSet) {
    AnalyticsManager::setup(keyed("key"),
                            {AnalyticsProviderType::amplitude, AnalyticsProviderType::amplitude});
    const std::unordered_map<Property, std::string, PropertyHash> properties = {
        {Property("favouriteFace"), "blueWaves"}};
    AnalyticsManager::setUserProperties(properties);
    const auto events = uploadedEvents();
    ASSERT_EQ(events.size(), 2u);
    for (const auto& event : events)
        EXPECT_EQ(event["user_properties"], json::parse(R"({"$set": {"favourite face": "blue waves"}})"));
}

// The list order is firebase, amplitude, amplitude. Index 1 is the first amplitude back end and
// queues all three operations; index 2 queues none.
TEST_F(AnalyticsManagerTest, SetOnceAndAddReachOnlyTheFirstAmplitudeBackEnd) {
    AnalyticsManager::setup(
        {{ProvidersConfigKeys::amplitudeApiKey, "key"}, {ProvidersConfigKeys::firebaseDeviceID, "x"}},
        {AnalyticsProviderType::firebase, AnalyticsProviderType::amplitude,
         AnalyticsProviderType::amplitude});
    const std::unordered_map<Property, int, PropertyHash> counts = {{Property("valuesAdded"), 3}};
    const std::unordered_map<Property, double, PropertyHash> ratios = {{Property("ratio"), 0.5}};
    const std::unordered_map<Property, std::string, PropertyHash> once = {{Property("firstFace"), "wave"}};
    AnalyticsManager::addUserProperties(counts);
    AnalyticsManager::addUserProperties(ratios);
    AnalyticsManager::setOnceUserProperties(once);

    const auto& list = *detail::providers();
    auto* first = dynamic_cast<AmplitudeAnalyticsProvider*>(list[1].get());
    auto* second = dynamic_cast<AmplitudeAnalyticsProvider*>(list[2].get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->amplitude()->queuedEventCount(), 3u);
    EXPECT_EQ(second->amplitude()->queuedEventCount(), 0u);

    const auto events = uploadedEvents();
    ASSERT_EQ(events.size(), 3u);
    // The int value 3 and the double value 0.5 both arrive as numbers under $add.
    EXPECT_EQ(events[0]["user_properties"], json::parse(R"({"$add": {"values added": 3}})"));
    EXPECT_EQ(events[1]["user_properties"], json::parse(R"({"$add": {"ratio": 0.5}})"));
    EXPECT_EQ(events[2]["user_properties"], json::parse(R"({"$setOnce": {"first face": "wave"}})"));
}

// With only the firebase back end, which drops everything, no call reaches a client and no batch
// is written.
TEST_F(AnalyticsManagerTest, SetOnceAndAddWithoutAnAmplitudeBackEndDoNothing) {
    AnalyticsManager::setup({{ProvidersConfigKeys::firebaseDeviceID, "x"}},
                            {AnalyticsProviderType::firebase});
    AnalyticsManager::addUserProperties(UserPropertyValues{{"count", "1"}});
    AnalyticsManager::setOnceUserProperties(UserPropertyValues{{"plan", "pro"}});
    AnalyticsManager::setUserProperties(UserPropertyValues{{"plan", "pro"}});
    AnalyticsManager::sendEvent(PlainEvent());
    EXPECT_EQ(AnalyticsManager::getAmplitudeDeviceID(), "not set");
    EXPECT_TRUE(uploadedBatches().empty());
}

TEST_F(AnalyticsManagerTest, QueuedEventsAreUploadedWhenTheProcessEnds) {
    // std::exit runs static destructors in the child, which releases the list so the client
    // uploads what it still holds; the outbox read afterwards holds that batch.
    EXPECT_EXIT(
        {
            AnalyticsManager::setup(keyed("key"), {AnalyticsProviderType::amplitude});
            AnalyticsManager::sendEvent(PlainEvent());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream in(outbox());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(types(json::parse(line)["events"]), std::vector<std::string>{"aw app opened"});
}

// Exercises textDescription on strings, literals, booleans, integers and floating values.
TEST(TextDescriptionTest, DescribesValuesAsText) {
    EXPECT_EQ(textDescription(std::string("text")), "text");
    EXPECT_EQ(textDescription("literal"), "literal");
    EXPECT_EQ(textDescription(true), "true");
    EXPECT_EQ(textDescription(-12), "-12");
    // Whole floating values keep their point, so they are not taken for integers later.
    EXPECT_EQ(textDescription(1000.0), "1000.0");
    // A float prints in its own shortest form, "0.1", and not as the longer digits of its double
    // value.
    EXPECT_EQ(textDescription(0.1f), "0.1");
    EXPECT_EQ(textDescription(1.5), "1.5");
}

} // namespace
} // namespace analytics
