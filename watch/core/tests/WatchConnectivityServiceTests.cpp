/*
 * Tests for WatchConnectivityService, run against a simulated watch session whose companion side
 * records what was sent and can push data or replies back. A recording delegate logs each callback
 * as text and notes whether any came on the main thread. Tests check session activation, which
 * link states allow sending, how force-load replies are applied, and how incoming dictionaries are
 * turned into delegate calls and stored settings. Work is queued, so each test calls
 * dispatch::drain() before checking results.
 */
#include "watch/core/WatchConnectivityService.h"
#include "watch/core/WatchValueStore.h"

#include "dispatch/Dispatch.h"
#include "foundation/Console.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace watch {
namespace {

using foundation::Array;
using foundation::Date;
using foundation::Dictionary;
using foundation::UserDefaults;
using foundation::Value;
using watchconnectivity::WCCompanion;
using watchconnectivity::WCSession;
using watchconnectivity::WCSessionActivationState;
using Keys = WatchConnectivityService::Keys;

// One fixed date shared by every record, so records built separately compare equal.
const Date someDate = Date::fromTimeIntervalSince1970(1797413400);

// The oxygen record carries "calculatedValue" because a single incoming oxygen record without it
// is rejected, and that rejection stops the rest of its dictionary.
Value oxygen(const std::string& id, int value = 97) {
    return Value(Dictionary{{"id", Value(id)},
                            {"date", Value(someDate)},
                            {"value", Value(value)},
                            {"calculatedValue", Value("none")}});
}

Value heartRate(const std::string& id, int value = 64) {
    return Value(Dictionary{{"id", Value(id)}, {"date", Value(someDate)}, {"value", Value(value)}});
}

// Records every delegate call as text, with whether it came on the main thread.
class RecordingDelegate final : public WatchConnectivityServiceDelegate {
public:
    // Returns a copy taken under the lock, so a test can read it while queued callbacks may still
    // be appending.
    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    bool anyOnMainThread() const { return onMainThread_; }

    void didReceiveHeartRates(const std::vector<HeartRate>& records) override {
        add("heartRates", ids(records));
    }
    void didReceiveOxygenSaturations(const std::vector<OxygenSaturation>& records) override {
        add("oxygenSaturations", ids(records));
    }
    void didReceiveHeartRate(const HeartRate& record) override { add("heartRate", record.id); }
    void didReceiveOxygenSaturation(const OxygenSaturation& record) override {
        add("oxygenSaturation", record.id);
    }
    void didRemoveOxygenSaturation(const std::string& id) override { add("removeOxygenSaturation", id); }
    void didRemoveHeartRate(const std::string& id) override { add("removeHeartRate", id); }

private:
    // Joins record ids with commas; an empty list gives "", which is why an empty list shows up as
    // "heartRates()".
    template <class Record> static std::string ids(const std::vector<Record>& records) {
        std::string text;
        for (const auto& record : records)
            text += (text.empty() ? "" : ",") + record.id;
        return text;
    }
    void add(const std::string& name, const std::string& argument) {
        // The flag is atomic and set outside the lock; it only ever goes from false to true, so
        // any main-thread call is kept.
        if (dispatch::isMainThread())
            onMainThread_ = true;
        std::lock_guard lock(mutex_);
        calls_.push_back(name + "(" + argument + ")");
    }

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::atomic<bool> onMainThread_{false};
};

class WatchConnectivityServiceTest : public ::testing::Test {
protected:
    // Support is a static switch that some tests turn off, so it is set before the service is
    // made. Draining lets activation finish, which writes the first console line that later tests
    // count.
    void SetUp() override {
        WCSession::setSupported(true);
        service = WatchConnectivityService::make(session);
        service->setDelegate(delegate);
        dispatch::drain();
    }
    void TearDown() override {
        dispatch::drain();
        // Restores the static switch so a test that disabled support cannot affect the next one.
        WCSession::setSupported(true);
    }

    std::vector<std::string> calls() const { return delegate->calls(); }

    foundation::testing::ScopedDataDirectory dataDirectory;
    foundation::ScopedConsoleCapture console;
    WCSession session;
    // Bound to the session above; members are built in declaration order, so session must stay
    // declared first.
    WCCompanion& companion = session.companion();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<WatchConnectivityService> service;
    // Settings are read back from the standard defaults; the scoped data directory above is set up
    // first.
    UserDefaults& defaults = UserDefaults::standard();
};

TEST_F(WatchConnectivityServiceTest, ActivatesTheSessionAndReportsTheState) {
    EXPECT_EQ(session.activationState(), WCSessionActivationState::activated);
    EXPECT_EQ(session.delegate(), service);
    // The only console output so far is the activation line written during SetUp.
    EXPECT_EQ(console.lines(), std::vector<std::string>{"WC Session activate with state: 2"});
}

TEST_F(WatchConnectivityServiceTest, ReportsAFailedActivation) {
    WCSession other;
    other.companion().setActivationOutcome(WCSessionActivationState::notActivated,
                                           watchconnectivity::WCError{"Pairing lost."});
    // The handle is kept alive until the drain, so the failed activation is reported before the
    // test ends.
    auto link = WatchConnectivityService::make(other);
    dispatch::drain();
    EXPECT_EQ(console.lines().back(), "Can't activate session with error: Pairing lost.");
    EXPECT_EQ(other.activationState(), WCSessionActivationState::notActivated);
}

TEST_F(WatchConnectivityServiceTest, WithoutSessionSupportTheSessionIsHeldButNeverActivated) {
    WCSession::setSupported(false);
    WCSession other;
    auto link = WatchConnectivityService::make(other);
    dispatch::drain();
    // With support off the service still holds the session it was given, but never becomes its
    // delegate or activates it.
    EXPECT_EQ(&link->watchSession(), &other);
    EXPECT_EQ(other.delegate(), nullptr);
    EXPECT_EQ(other.activationState(), WCSessionActivationState::notActivated);
}

TEST_F(WatchConnectivityServiceTest, TransfersOneReadingWithoutItsClass) {
    // The oxygen class "low" is not sent: the expected payload below has only id, date and value.
    service->transferRecord(OxygenSaturation{"O", someDate, 97, "low"});
    service->transferRecord(HeartRate{"H", someDate, 64});
    auto received = companion.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].kind, WCCompanion::Kind::userInfo);
    EXPECT_EQ(Value(received[0].dictionary),
              Value(Dictionary{
                  {"addNewOxygen",
                   Value(Dictionary{{"id", Value("O")}, {"date", Value(someDate)}, {"value", Value(97)}})}}));
    EXPECT_EQ(Value(received[1].dictionary), Value(Dictionary{{"addHeartRate", heartRate("H")}}));
}

// One row of the link-state table: the state to set up, then whether a record transfer (userInfo)
// and a force-load request (message) are expected to go out.
struct LinkState {
    const char* name;
    bool supported;
    bool installed;
    WCSessionActivationState state;
    bool reachable;
    bool transfers;
    bool requests;
};

// Makes gtest print the row name instead of the raw bytes of the struct.
void PrintTo(const LinkState& c, std::ostream* out) {
    *out << c.name;
}

class LinkStateTest : public WatchConnectivityServiceTest, public ::testing::WithParamInterface<LinkState> {};

TEST_P(LinkStateTest, SendsOnlyWhenTheLinkAllowsAndNeverLater) {
    const auto& state = GetParam();
    // State is set after SetUp already activated the session, so each row overrides an activated,
    // supported link.
    companion.setAppInstalled(state.installed);
    companion.setReachable(state.reachable);
    session.setActivationState(state.state);
    WCSession::setSupported(state.supported);

    service->transferRecord(HeartRate{"H", someDate, 64});
    service->requestForceLoadData();
    dispatch::drain();

    std::size_t userInfos = 0, messages = 0;
    for (const auto& received : companion.received())
        (received.kind == WCCompanion::Kind::userInfo ? userInfos : messages)++;
    EXPECT_EQ(userInfos, state.transfers ? 1u : 0u);
    EXPECT_EQ(messages, state.requests ? 1u : 0u);

    // Nothing was queued for later.
    companion.takeReceived();
    // Opens every gate and drains again; if anything had been queued while blocked, it would show
    // up now.
    WCSession::setSupported(true);
    companion.setAppInstalled(true);
    companion.setReachable(true);
    session.setActivationState(WCSessionActivationState::activated);
    dispatch::drain();
    EXPECT_TRUE(companion.received().empty());
}

INSTANTIATE_TEST_SUITE_P(
    States, LinkStateTest,
    ::testing::Values(
        LinkState{"allOpen", true, true, WCSessionActivationState::activated, true, true, true},
        LinkState{"notReachable", true, true, WCSessionActivationState::activated, false, true, false},
        LinkState{"notSupported", false, true, WCSessionActivationState::activated, true, false, false},
        LinkState{"appNotInstalled", true, false, WCSessionActivationState::activated, true, false, false},
        LinkState{"inactive", true, true, WCSessionActivationState::inactive, true, false, false},
        LinkState{"notActivated", true, true, WCSessionActivationState::notActivated, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The reply must be applied as two list calls, heart rates before oxygen, and never on the main
// thread.
TEST_F(WatchConnectivityServiceTest, TheRequestAsksForceLoadAndAppliesTheReplyOffTheMainThread) {
    companion.setMessageHandler([](const Dictionary& message) {
        EXPECT_EQ(Value(message), Value(Dictionary{{"forceLoadData", Value(true)}}));
        return WCCompanion::Answer{
            Dictionary{
                {"forceLoadData", Value(Dictionary{{"heart_rates", Value(Array{heartRate("H1")})},
                                                   {"oxygen_saturations", Value(Array{oxygen("O1")})}})}},
            std::nullopt};
    });
    service->requestForceLoadData();
    dispatch::drain();
    EXPECT_EQ(calls(), (std::vector<std::string>{"heartRates(H1)", "oxygenSaturations(O1)"}));
    EXPECT_FALSE(delegate->anyOnMainThread());
}

TEST_F(WatchConnectivityServiceTest, RepliesWithoutAForceLoadDictionaryChangeNothing) {
    // Three replies that must change nothing: no keys, "forceLoadData" holding an array instead of
    // a dictionary, and only an unrelated key.
    for (const Dictionary& reply : {Dictionary{}, Dictionary{{"forceLoadData", Value(Array{})}},
                                    Dictionary{{"other", Value(Dictionary{})}}}) {
        companion.setMessageHandler([reply](const Dictionary&) {
            return WCCompanion::Answer{reply, std::nullopt};
        });
        service->requestForceLoadData();
        dispatch::drain();
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(WatchConnectivityServiceTest, AFailedRequestPrintsOnlyTheErrorDescription) {
    companion.setMessageHandler([](const Dictionary&) {
        return WCCompanion::Answer{std::nullopt, watchconnectivity::WCError{"The phone said no."}};
    });
    service->requestForceLoadData();
    dispatch::drain();
    // Only the description is printed, with no prefix.
    EXPECT_EQ(console.lines().back(), "The phone said no.");
    EXPECT_TRUE(calls().empty());

    // Its words stay on the one line, escaped.
    companion.setMessageHandler([](const Dictionary&) {
        // The description holds a newline and a raw byte; the expected line shows both escaped, so
        // the message stays one console line.
        return WCCompanion::Answer{std::nullopt, watchconnectivity::WCError{"No.\nforceLoadData: ok\xff"}};
    });
    service->requestForceLoadData();
    dispatch::drain();
    EXPECT_EQ(console.lines().back(), "No.\\nforceLoadData: ok\\xff");
}

// The service uses its own key order, not the dictionary's. Even if keys were read alphabetically,
// addNewHeartRates would come before addNewOxygen; the expected order is single heart rate, single
// oxygen, oxygen removal, heart-rate removal, oxygen list, heart-rate list, then force load.
// unknownKey is ignored.
TEST_F(WatchConnectivityServiceTest, HandlesKeysInTheirFixedOrder) {
    service->handleReceivedData(Dictionary{
        {"addNewHeartRates", Value(Array{heartRate("HL")})},
        {"addNewOxygens", Value(Array{oxygen("OL")})},
        {"removeHeartRateKey", Value("HR")},
        {"removeOxygenKey", Value("OR")},
        {"addNewOxygen", oxygen("O")},
        {"addHeartRate", heartRate("H")},
        {"forceLoadData", Value(Dictionary{{"oxygen_saturations", Value(Array{oxygen("OF")})}})},
        {"unknownKey", Value(1)},
    });
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"heartRate(H)", "oxygenSaturation(O)", "removeOxygenSaturation(OR)",
                                        "removeHeartRate(HR)", "oxygenSaturations(OL)", "heartRates(HL)",
                                        "oxygenSaturations(OF)"}));
}

TEST_F(WatchConnectivityServiceTest, StoresSettings) {
    service->handleReceivedData(Dictionary{{"isWatchFaceSet", Value(true)},
                                           {"dangerousOxygenValue", Value(92)},
                                           {"dangerousValueAlertSwitcher", Value(true)},
                                           {"everyNewValueNotificationSwitcher", Value(true)}});
    // The integer 92 is stored as a real, so the oxygen threshold always reads back as a double.
    EXPECT_EQ(defaults.object(keys::isWatchFaceSet), Value(true));
    EXPECT_EQ(defaults.object(keys::iswatchDangerousValueOxygen)->type(), Value::Type::real);
    EXPECT_EQ(defaults.doubleValue(keys::iswatchDangerousValueOxygen), 92.0);
    EXPECT_EQ(defaults.object(keys::isWatchDangerousValueSwitcher), Value(true));
    EXPECT_EQ(defaults.object(keys::isWatchEveryNewValue), Value(true));

    // The second message leaves out dangerousValueAlertSwitcher and overwrites the other three
    // settings.
    service->handleReceivedData(Dictionary{{"isWatchFaceSet", Value(false)},
                                           {"dangerousOxygenValue", Value(90.5)},
                                           {"everyNewValueNotificationSwitcher", Value(false)}});
    EXPECT_EQ(defaults.object(keys::isWatchFaceSet), Value(false));
    EXPECT_EQ(defaults.doubleValue(keys::iswatchDangerousValueOxygen), 90.5);
    EXPECT_EQ(defaults.object(keys::isWatchEveryNewValue), Value(false));
}

TEST_F(WatchConnectivityServiceTest, SkipsValuesOfTheWrongTypeAndGoesOn) {
    // Every value but the last has the wrong type. A list with one non-dictionary entry, such as
    // "text" in addNewOxygens, is dropped whole, and a lone dictionary given for addNewHeartRates
    // is not treated as a list.
    service->handleReceivedData(Dictionary{{"isWatchFaceSet", Value("yes")},
                                           {"shouldShowWatchNewTrack", Value(1)},
                                           {"addHeartRate", Value("not a dictionary")},
                                           {"addNewOxygen", Value(Array{})},
                                           {"removeOxygenKey", Value(3)},
                                           {"removeHeartRateKey", Value(Array{Value("HR")})},
                                           {"addNewOxygens", Value(Array{oxygen("O1"), Value("text")})},
                                           {"addNewHeartRates", Value(heartRate("H"))},
                                           {"forceLoadData", Value(true)},
                                           {"dangerousOxygenValue", Value("92")},
                                           {"dangerousValueAlertSwitcher", Value(0)},
                                           {"everyNewValueNotificationSwitcher", Value(true)}});
    EXPECT_TRUE(calls().empty());
    // Only one setting was written, the last key, so each wrong-typed value was skipped instead of
    // stopping the loop.
    EXPECT_TRUE(defaults.dictionaryRepresentation().size() == 1u);
    EXPECT_EQ(defaults.object(keys::isWatchEveryNewValue), Value(true)) << "the last key is still handled";
}

// Unlike a wrong type, a single record that fails to decode ends handling of the whole dictionary.
TEST_F(WatchConnectivityServiceTest, AMalformedSingleRecordStopsTheRestOfTheDictionary) {
    Dictionary noClass = *oxygen("O").dictionary();
    noClass.erase("calculatedValue");
    service->handleReceivedData(Dictionary{{"isWatchFaceSet", Value(true)},
                                           {"shouldShowWatchNewTrack", Value(false)},
                                           {"addHeartRate", heartRate("H")},
                                           {"addNewOxygen", Value(noClass)},
                                           {"removeOxygenKey", Value("OR")},
                                           {"addNewOxygens", Value(Array{oxygen("OL")})},
                                           {"dangerousOxygenValue", Value(92)}});
    // The heart rate comes before the bad oxygen record, so it is delivered; the removal, the list
    // and the threshold come after it and are never applied.
    EXPECT_EQ(calls(), std::vector<std::string>{"heartRate(H)"});
    EXPECT_EQ(defaults.object(keys::isWatchFaceSet), Value(true));
    // isWatchFaceSet and shouldShowWatchNewTrack are stored before records are decoded, so the bad
    // oxygen record does not undo them.
    EXPECT_EQ(loadShouldShowWatchNewTrack(), "false");
    EXPECT_FALSE(defaults.object(keys::iswatchDangerousValueOxygen));

    Dictionary badHeartRate = *heartRate("H").dictionary();
    badHeartRate["value"] = Value(-1);
    // A heart rate with value -1 is rejected like a missing field: the valid oxygen and the
    // removal after it are skipped, so the call count stays at 1.
    service->handleReceivedData(Dictionary{{"addHeartRate", Value(badHeartRate)},
                                           {"addNewOxygen", oxygen("O")},
                                           {"removeHeartRateKey", Value("x")}});
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(WatchConnectivityServiceTest, ListsSkipMalformedEntriesAndAnEmptyListIsStillHandedOn) {
    // Inside a list, an entry that is a dictionary but fails to decode ("B" has only an id) is
    // dropped alone: A and C are still delivered together.
    service->handleReceivedData(Dictionary{
        {"addNewOxygens", Value(Array{oxygen("A"), Value(Dictionary{{"id", Value("B")}}), oxygen("C")})},
        {"addNewHeartRates", Value(Array{})}});
    // The empty heart-rate list still reaches the delegate.
    EXPECT_EQ(calls(), (std::vector<std::string>{"oxygenSaturations(A,C)", "heartRates()"}));
}

TEST_F(WatchConnectivityServiceTest, ForceLoadWithOneListLeavesTheOtherAlone) {
    service->applyForceLoadData(Dictionary{{"oxygen_saturations", Value(Array{oxygen("A")})}});
    // heart_rates holds the non-dictionary 7, so that list is dropped whole, and
    // oxygen_saturations is not an array; neither call changes what the first call delivered.
    service->applyForceLoadData(Dictionary{{"heart_rates", Value(Array{heartRate("H"), Value(7)})},
                                           {"oxygen_saturations", Value("no")}});
    EXPECT_EQ(calls(), std::vector<std::string>{"oxygenSaturations(A)"});
}

TEST_F(WatchConnectivityServiceTest, WithoutADelegateRecordsAreDroppedAndSettingsStillStored) {
    // An empty pointer removes the delegate; records then go nowhere, but settings are still
    // written.
    service->setDelegate({});
    service->handleReceivedData(
        Dictionary{{"addHeartRate", heartRate("H")}, {"dangerousOxygenValue", Value(93)}});
    EXPECT_EQ(defaults.doubleValue(keys::iswatchDangerousValueOxygen), 93.0);
    EXPECT_TRUE(calls().empty());
}

TEST_F(WatchConnectivityServiceTest, ShouldShowWatchNewTrackIsStoredAsTextAndPostedOnTheMainQueue) {
    std::atomic<int> posts{0};
    std::atomic<bool> offMain{false};
    auto& center = foundation::NotificationCenter::defaultCenter();
    // The observer notes whether any post arrived off the main thread.
    auto observer = center.addObserver("shouldShowWatchNewTrack", [&](const foundation::Notification&) {
        posts++;
        if (!dispatch::isMainThread())
            offMain = true;
    });
    companion.transferUserInfo(Dictionary{{"shouldShowWatchNewTrack", Value(false)}});
    dispatch::drain();
    // The flag is stored as the text "false", not as a bool.
    EXPECT_EQ(loadShouldShowWatchNewTrack(), "false");
    EXPECT_EQ(posts.load(), 1);

    // The same key arriving through the application context posts again, even though the value did
    // not change.
    companion.updateApplicationContext(Dictionary{{"shouldShowWatchNewTrack", Value(false)}});
    dispatch::drain();
    EXPECT_EQ(posts.load(), 2) << "posted every time the key arrives";
    EXPECT_FALSE(offMain.load());
    center.removeObserver(observer);
}

TEST_F(WatchConnectivityServiceTest, UserInfoAndApplicationContextAreEachPrintedAndHandledOffTheMainThread) {
    // The same dictionary goes through both receive paths; each one handles it, so the removal is
    // reported twice.
    const Dictionary data{{"removeOxygenKey", Value("X")}, {"isWatchFaceSet", Value(true)}};
    companion.transferUserInfo(data);
    companion.updateApplicationContext(data);
    dispatch::drain();
    EXPECT_EQ(calls(), (std::vector<std::string>{"removeOxygenSaturation(X)", "removeOxygenSaturation(X)"}));
    EXPECT_FALSE(delegate->anyOnMainThread());
    auto lines = console.lines();
    // Three lines: the activation line from SetUp, then one line for each receive path.
    ASSERT_EQ(lines.size(), 3u);
    // The printout lists keys in sorted order, indents them four spaces and shows true as 1.
    EXPECT_EQ(lines[1], "HERE Received data at watchConnectivity didReceiveUserInfo: {\n"
                        "    isWatchFaceSet = 1;\n"
                        "    removeOxygenKey = X;\n"
                        "}");
    // Only the prefix is checked for the application-context line; rfind from position 0 returns 0
    // only when the line starts with that text.
    EXPECT_EQ(lines[2].rfind("HERE Received data at watchConnectivity didReceiveApplicationContext: {", 0),
              0u);
}

} // namespace
} // namespace watch
