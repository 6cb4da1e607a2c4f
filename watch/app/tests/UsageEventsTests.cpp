/*
 * Tests the usage events. It first checks each event's name, parameters and empty ignored-provider
 * list, and that a watch face parses only from its raw value. On the analytics fixture it then
 * checks how logEvent sends events and how the application state and the calling thread decide
 * whether they go out. It also checks how logEventOnce keeps the ids it has sent in user defaults,
 * and when pending user properties are flushed. sentEvents and takeClientRecord consume what was
 * recorded since the last call, and dispatch::drain runs the work queued on the main queue.
 */
#include "AnalyticsFixture.h"

#include "watch/app/AWEvent.h"
#include "watch/core/WatchValueStore.h"

#include "foundation/UserDefaults.h"

#include <thread>

namespace watch {
namespace {

using testing::AnalyticsTest;
using watchkit::WKApplicationState;

TEST(AWEvent, NamesAndParametersOfEveryCase) {
    struct Case {
        AWEvent event;
        const char* name;
        foundation::Dictionary parameters;
    };
    // All three face taps share one event whose name embeds the face case; the face reaches the
    // service only as the raw value under "watch_face".
    const std::vector<Case> cases{
        {AWEvent::awAppAddWatchFaceAddTap(AWEvent::WatchFace::gradient),
         "awAppAddWatchFaceAddTap(watchFace: KavelinWatchApp_Extension.AWEvent.WatchFace.gradient)",
         {{"watch_face", foundation::Value("redBlueGradient")}}},
        {AWEvent::awAppAddWatchFaceAddTap(AWEvent::WatchFace::twoColor),
         "awAppAddWatchFaceAddTap(watchFace: KavelinWatchApp_Extension.AWEvent.WatchFace.twoColor)",
         {{"watch_face", foundation::Value("redBlueSeparate")}}},
        {AWEvent::awAppAddWatchFaceAddTap(AWEvent::WatchFace::wave),
         "awAppAddWatchFaceAddTap(watchFace: KavelinWatchApp_Extension.AWEvent.WatchFace.wave)",
         {{"watch_face", foundation::Value("blueWaves")}}},
        {AWEvent::awAppAddWatchFaceOpened(), "awAppAddWatchFaceOpened", {}},
        {AWEvent::awAppHowToMeasureOpened(), "awAppHowToMeasureOpened", {}},
        {AWEvent::awAppOpened(), "awAppOpened", {}},
        {AWEvent::awAppLogsViewed(), "awAppLogsViewed", {}},
        {AWEvent::o2ValuesFirstSeen(), "o2ValuesFirstSeen", {}},
        {AWEvent::awAppTrackTap(), "awAppTrackTap", {}},
        {AWEvent::awAppValueAdded(), "awAppValueAdded", {}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.event.name(), each.name);
        EXPECT_EQ(each.event.parameters(), each.parameters) << each.name;
        EXPECT_TRUE(each.event.ignoredProviders().empty());
    }
}

TEST(AWEvent, AFaceIsBuiltOnlyFromItsExactRawValue) {
    // The match is case-sensitive and exact: a different case, a case name such as "wave", the
    // empty string and a trailing space all give nullopt.
    EXPECT_EQ(AWEvent::watchFace("redBlueGradient"), AWEvent::WatchFace::gradient);
    EXPECT_EQ(AWEvent::watchFace("redBlueSeparate"), AWEvent::WatchFace::twoColor);
    EXPECT_EQ(AWEvent::watchFace("blueWaves"), AWEvent::WatchFace::wave);
    for (const char* text : {"redbluegradient", "wave", "", "blueWaves "})
        EXPECT_EQ(AWEvent::watchFace(text), std::nullopt) << text;
}

class UsageEventsTest : public AnalyticsTest {};

TEST_F(UsageEventsTest, TheServiceGetsOneNameForAllFacesAndTellsThemByTheParameter) {
    logEvent(AWEvent::awAppAddWatchFaceAddTap(AWEvent::WatchFace::twoColor));
    logEvent(AWEvent::awAppOpened());
    // The service name is the case name split at capitals and lower-cased, so awAppOpened becomes
    // "aw app opened", followed by the parameters as a JSON object, or {} when there are none.
    EXPECT_EQ(sentEvents(),
              (std::vector<std::string>{"aw app add watch face add tap {\"watch_face\":\"redBlueSeparate\"}",
                                        "aw app opened {}"}));
}

TEST_F(UsageEventsTest, AnEventInTheBackgroundIsDroppedForGood) {
    // A background event is not queued for later: becoming active again sends nothing, while
    // inactive still counts as in front and sends at once.
    setState(WKApplicationState::background);
    logEvent(AWEvent::awAppOpened());
    setState(WKApplicationState::active);
    dispatch::drain();
    EXPECT_TRUE(sentEvents().empty());
    setState(WKApplicationState::inactive);
    logEvent(AWEvent::awAppTrackTap());
    EXPECT_EQ(sentEvents(), (std::vector<std::string>{"aw app track tap {}"}));
}

TEST_F(UsageEventsTest, AnEventFromAnotherThreadGoesOutOnTheMainQueueIfStillInFront) {
    // From another thread the send is queued on the main queue, so nothing goes out until the
    // drain.
    std::thread([] { logEvent(AWEvent::awAppValueAdded()); }).join();
    EXPECT_TRUE(sentEvents().empty());
    dispatch::drain();
    EXPECT_EQ(sentEvents(), (std::vector<std::string>{"aw app value added {}"}));

    // The state counts when the main queue runs the send, not when it was asked for.
    std::thread([] { logEvent(AWEvent::awAppValueAdded()); }).join();
    // The app goes to the background between the request and the drain, and the send is dropped.
    setState(WKApplicationState::background);
    dispatch::drain();
    EXPECT_TRUE(sentEvents().empty());
}

TEST_F(UsageEventsTest, OnceEventsGoOutOncePerInstallationEvenWhenDropped) {
    logEventOnce(AWEvent::o2ValuesFirstSeen());
    logEventOnce(AWEvent::o2ValuesFirstSeen());
    EXPECT_EQ(sentEvents(), (std::vector<std::string>{"o2 values first seen {}"}));
    // The id is the case name, and the second call sends nothing because the id is already stored.
    EXPECT_EQ(loadSentEventIds(), (std::set<std::string>{"o2ValuesFirstSeen"}));

    setState(WKApplicationState::background);
    // In the background the event is dropped, but its id is still stored, so the later active call
    // sends nothing either.
    logEventOnce(AWEvent::awAppLogsViewed());
    setState(WKApplicationState::active);
    logEventOnce(AWEvent::awAppLogsViewed());
    EXPECT_TRUE(sentEvents().empty());
    EXPECT_EQ(loadSentEventIds(), (std::set<std::string>{"o2ValuesFirstSeen", "awAppLogsViewed"}));

    // Removing the stored list makes every once-event sendable again.
    foundation::UserDefaults::standard().removeObject(keys::idsOnesSentEvent);
    logEventOnce(AWEvent::awAppLogsViewed());
    logEventOnce(AWEvent::o2ValuesFirstSeen());
    EXPECT_EQ(sentEvents(), (std::vector<std::string>{"aw app logs viewed {}", "o2 values first seen {}"}));
}

TEST_F(UsageEventsTest, AStoredIdListThatIsNotAllTextsReadsAsEmptyAndIsReplaced) {
    // The list holds the id being logged, but the number in it makes the whole list read as empty,
    // so the event goes out and the list is rewritten with only that id.
    foundation::UserDefaults::standard().set(
        foundation::Value(foundation::Array{foundation::Value("awAppLogsViewed"), foundation::Value(7)}),
        keys::idsOnesSentEvent);
    logEventOnce(AWEvent::awAppLogsViewed());
    EXPECT_EQ(sentEvents(), (std::vector<std::string>{"aw app logs viewed {}"}));
    EXPECT_EQ(loadSentEventIds(), (std::set<std::string>{"awAppLogsViewed"}));
}

TEST_F(UsageEventsTest, PendingUserPropertiesAreFlushedOnlyWhenThereAreSomeAndNotInTheBackground) {
    auto& pending = AnalyticsManager::pendingUserProperties();
    // With no pending properties the client is not called at all.
    flushPendingUserProperties();
    EXPECT_TRUE(analyticsclient::takeClientRecord().empty());

    pending.emplace(AnalyticsManager::Property("Plan"), "Pro");
    // In the background the flush keeps the property pending; from another thread it is queued,
    // and only the drain sends it and empties the map.
    setState(WKApplicationState::background);
    flushPendingUserProperties();
    EXPECT_EQ(pending.size(), 1u);
    setState(WKApplicationState::active);
    std::thread([] { flushPendingUserProperties(); }).join();
    EXPECT_EQ(pending.size(), 1u);
    dispatch::drain();
    EXPECT_TRUE(pending.empty());
}

} // namespace
} // namespace watch
