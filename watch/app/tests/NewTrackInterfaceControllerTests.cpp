/*
 * Tests NewTrackInterfaceController together with the HealthIntake it shares with the store. It
 * covers the labels shown from stored records, the screen's registration as the store's data
 * sources, the authorisation and anchored queries that activation starts, and how delivered
 * samples are merged into stored lists and raise notifications. SetUp builds the intake and the
 * screen over the fixture's store. activate() and deliver() drain the dispatch queue so
 * asynchronous handlers have run before anything is checked.
 */
#include "IntakeFixture.h"

#include "healthkit/HKHealthStore.h"

namespace watch {
namespace {

using foundation::Value;
using healthkit::HKHealthStore;
using testing::at;
using testing::heartRateSample;
using testing::oxygenSample;

// Oxygen test records carry calculatedValue "normal" and 97 % unless told otherwise.
OxygenSaturation oxygen(const std::string& id, double minutesAfterTen, std::uint16_t value = 97) {
    return {id, at(minutesAfterTen), value, "normal"};
}

HeartRate heartRate(const std::string& id, double minutesAfterTen, std::uint16_t value = 64) {
    return {id, at(minutesAfterTen), value};
}

class NewTrackTest : public testing::IntakeTest {
protected:
    void SetUp() override {
        IntakeTest::SetUp();
        // The intake is made apart from the screen, so it keeps running after the screen is
        // released.
        intake = HealthIntake::make(*store);
        screen = NewTrackInterfaceController::instantiate(*store, store->watchConnectivityService(), *intake);
        // The phone answers the forced-load request of every activation with nothing to load.
        session.companion().setMessageHandler([](const foundation::Dictionary&) {
            return watchconnectivity::WCCompanion::Answer{foundation::Dictionary{}, std::nullopt};
        });
    }

    void activate() {
        screen->activate();
        dispatch::drain();
    }

    // Plays a delivery of the watch's sensors and waits for the handlers.
    void deliver(const healthkit::HKSamples& samples) {
        HKHealthStore::add(samples);
        dispatch::drain();
    }

    std::string text(const std::shared_ptr<watchkit::WKInterfaceLabel>& label) { return label->text(); }

    std::shared_ptr<HealthIntake> intake;
    std::shared_ptr<NewTrackInterfaceController> screen;
};

TEST_F(NewTrackTest, AFirstActivationWithoutRecords) {
    complications.setActiveComplications(std::vector<clockkit::CLKComplication>{
        {clockkit::CLKComplicationFamily::graphicCorner, "Oxygen_Saturation"}});
    activate();

    // Only the three pulse writes are recorded; the oxygen labels keep their initial texts because
    // no oxygen record exists.
    EXPECT_EQ(text(screen->pulseValue()), "--");
    EXPECT_EQ(text(screen->pulseDescription()), "Add your first value");
    EXPECT_EQ(text(screen->oxygenValue()), "--") << "left as the storyboard made it";
    EXPECT_EQ(text(screen->oxygenDescription()), "");
    EXPECT_TRUE(screen->pulseButton()->isHidden());
    EXPECT_FALSE(screen->oxygenButton()->isHidden());
    EXPECT_EQ(
        watchkit::WKInterfaceObject::takeRecord(),
        (std::vector<std::string>{"pulseValue text \"--\"", "pulseDescription text \"Add your first value\"",
                                  "pulseButton hidden"}));

    // Activation registers the screen as both of the store's data sources.
    EXPECT_EQ(store->oxygenSaturationDataSource(), screen);
    EXPECT_EQ(store->heartRateDataSource(), screen);
    auto sent = session.companion().takeReceived();
    ASSERT_EQ(sent.size(), 1u) << "the forced-load request";
    EXPECT_EQ(sent[0].kind, watchconnectivity::WCCompanion::Kind::message);
    EXPECT_EQ(complications.takeReloadedTimelines().size(), 1u);

    // Each query is limited to the local device, starts with no anchor and has no result limit.
    const auto predicate = std::string(" predicate: devices [local] anchor: none limit: 0");
    EXPECT_EQ(HKHealthStore::takeRecord(),
              (std::vector<std::string>{
                  "requestAuthorization share: [HKQuantityTypeIdentifierHeartRate, "
                  "HKQuantityTypeIdentifierOxygenSaturation] read: [HKQuantityTypeIdentifierHeartRate, "
                  "HKQuantityTypeIdentifierOxygenSaturation]",
                  "executeQuery HKAnchoredObjectQuery HKQuantityTypeIdentifierOxygenSaturation" + predicate,
                  "executeQuery HKAnchoredObjectQuery HKQuantityTypeIdentifierHeartRate" + predicate}));
    // The three settings are echoed with their defaults, 0 and false, before "All set!".
    EXPECT_EQ(consoleLines(),
              (std::vector<std::string>{"0 isDangerousValueOxygen", "false isWatchDangerousValueSwitcher",
                                        "false isWatchEveryNewValue", "All set!"}));
    auto pending = center.pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].identifier, "IDNotification");
    EXPECT_EQ(loadLastMeasuredOxygenDate(), at(30)) << "the empty first delivery stores now";
}

TEST_F(NewTrackTest, StoredSettingsAreEchoedOnTheConsole) {
    defaults().set(Value(std::int64_t{92}), keys::iswatchDangerousValueOxygen);
    defaults().set(Value(true), keys::isWatchDangerousValueSwitcher);
    defaults().set(Value(true), keys::isWatchEveryNewValue);
    activate();
    auto lines = consoleLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "92 isDangerousValueOxygen");
    EXPECT_EQ(lines[1], "true isWatchDangerousValueSwitcher");
    EXPECT_EQ(lines[2], "true isWatchEveryNewValue");
}

TEST_F(NewTrackTest, ThePulseButtonShowsOnlyWhenAWatchFaceIsSet) {
    struct Case {
        std::optional<bool> isWatchFaceSet;
        bool hidden;
    };
    // The cases run in order on shared defaults: the unset case comes first, before any value has
    // been written.
    for (const auto& c : {Case{std::nullopt, true}, Case{false, true}, Case{true, false}}) {
        if (c.isWatchFaceSet)
            defaults().set(Value(*c.isWatchFaceSet), keys::isWatchFaceSet);
        screen->refreshValues();
        EXPECT_EQ(screen->pulseButton()->isHidden(), c.hidden);
    }
}

TEST_F(NewTrackTest, LabelsShowTheNewestRecordsWithRelativeDates) {
    // Lists are newest first. o2 at at(30) equals the clock, so it reads "now"; h2 at at(25) reads
    // "5 minutes ago".
    saveWatchOxygenSaturations(std::vector{oxygen("o2", 30, 97), oxygen("o1", 0, 90)});
    saveWatchHeartRates(std::vector{heartRate("h2", 25, 72), heartRate("h1", 0)});
    screen->refreshValues();
    EXPECT_EQ(text(screen->oxygenValue()), "97%");
    EXPECT_EQ(text(screen->oxygenDescription()), "now");
    EXPECT_EQ(text(screen->pulseValue()), "72 BPM");
    EXPECT_EQ(text(screen->pulseDescription()), "5 minutes ago");
}

TEST(RelativeDateText, NowWithinASecondElseTheEnglishFormatterText) {
    foundation::ScopedClock clock(testing::at(30));
    struct Case {
        double secondsFromNow;
        const char* text;
    };
    // Anything strictly within one second either way reads "now"; exactly -1 s already gives "1
    // second ago", and future dates read "in …".
    for (const auto& c :
         {Case{0, "now"}, Case{-0.5, "now"}, Case{0.5, "now"}, Case{-1, "1 second ago"},
          Case{-59, "59 seconds ago"}, Case{-300, "5 minutes ago"}, Case{-3600, "1 hour ago"},
          Case{-2 * 86400 - 5, "2 days ago"}, Case{120, "in 2 minutes"}, Case{-14 * 86400, "2 weeks ago"}})
        EXPECT_EQ(NewTrackInterfaceController::relativeDateText(
                      testing::at(30).addingTimeInterval(c.secondsFromNow)),
                  c.text)
            << c.secondsFromNow;
}

TEST_F(NewTrackTest, EveryDataSourceCallShowsTheNewestValuesAgain) {
    activate();
    saveWatchOxygenSaturations(std::vector{oxygen("o1", 25, 95)});
    saveWatchHeartRates(std::vector{heartRate("h1", 30, 70)});
    watchkit::WKInterfaceObject::takeRecord();
    // The unary plus turns each captureless lambda into a plain function pointer, so the list has
    // one element type. The casts select each data-source interface's method, and every call
    // yields the same five writes, pulse first.
    for (auto call :
         {+[](NewTrackInterfaceController& s) { static_cast<OxygenSaturationDataSource&>(s).remove(7); },
          +[](NewTrackInterfaceController& s) { static_cast<HeartRateDataSource&>(s).insertNewest(); },
          +[](NewTrackInterfaceController& s) { static_cast<OxygenSaturationDataSource&>(s).reload(); }}) {
        call(*screen);
        EXPECT_EQ(watchkit::WKInterfaceObject::takeRecord(),
                  (std::vector<std::string>{"pulseValue text \"70 BPM\"", "pulseDescription text \"now\"",
                                            "pulseButton hidden", "oxygenValue text \"95%\"",
                                            "oxygenDescription text \"5 minutes ago\""}));
    }
}

// The phone removes the only blood-oxygen reading: the screen must not go on showing it.
TEST_F(NewTrackTest, ARemovalThatEmptiesTheListShowsTheNoRecordTexts) {
    saveWatchOxygenSaturations(std::vector{oxygen("only", 20, 95)});
    activate();
    ASSERT_EQ(text(screen->oxygenValue()), "95%");
    // The removal reaches the screen through the queue, hence the drain before the labels are
    // checked.
    store->didRemoveOxygenSaturation("only");
    dispatch::drain();
    EXPECT_EQ(text(screen->oxygenValue()), "--");
    EXPECT_EQ(text(screen->oxygenDescription()), "Add your first value");
}

TEST_F(NewTrackTest, DeactivationClearsBothRegistrationsWhicheverScreenTheyName) {
    activate();
    auto other = NewTrackInterfaceController::instantiate(*store, store->watchConnectivityService(), *intake);
    other->activate();
    // other activated last, yet deactivating screen still resets both registrations to nullptr.
    screen->deactivate();
    EXPECT_EQ(store->oxygenSaturationDataSource(), nullptr);
    EXPECT_EQ(store->heartRateDataSource(), nullptr);
    dispatch::drain();
}

TEST_F(NewTrackTest, WithoutStoredBloodOxygenSamplesAreNotStoredButStillAlert) {
    defaults().set(Value(true), keys::isWatchEveryNewValue);
    activate();
    watchkit::WKInterfaceObject::takeRecord();
    center.takeRecord();
    // With no stored oxygen list nothing is stored and no label changes, but isWatchEveryNewValue
    // still adds a notification showing 0.96 as 96 %.
    deliver({oxygenSample(0.96, 31)});
    EXPECT_EQ(loadWatchOxygenSaturations(), std::nullopt);
    EXPECT_FALSE(store->isChangedOxygenSaturationsData());
    EXPECT_TRUE(watchkit::WKInterfaceObject::takeRecord().empty());
    EXPECT_EQ(valueNotificationBodies(), std::vector<std::string>{"Your blood oxygen level is 96% today"});
}

TEST_F(NewTrackTest, ANewerDeliveryIsMergedWholeAndShownAsTheListsShowIt) {
    std::vector<OxygenSaturation> stored;
    for (int i = 0; i < 19; ++i)
        stored.push_back(oxygen("stored-" + std::to_string(i), -i));
    saveWatchOxygenSaturations(stored);
    activate();
    session.companion().takeReceived();
    complications.takeReloadedTimelines();

    auto newest = oxygenSample(0.97, 5);
    auto older = oxygenSample(0.57, -30);
    // 19 records stored from 0 to -18 minutes, plus a newest at +5 and an older one at -30, make
    // 21. The merged list holds 20, so the -30 sample is cut and stored-18 stays last; the label
    // reads 25 minutes ago because the clock is at at(30).
    deliver({older, newest});

    EXPECT_EQ(text(screen->oxygenValue()), "97%") << "never the health store's \"0.97 %\"";
    EXPECT_EQ(text(screen->oxygenDescription()), "25 minutes ago");
    auto list = *loadWatchOxygenSaturations();
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list.front().id, newest->UUID().uuidString());
    EXPECT_EQ(list.front().value, 97);
    EXPECT_EQ(list.front().calculatedValue, "none");
    EXPECT_EQ(list.front().date, at(5));
    EXPECT_EQ(list.back().id, "stored-18") << "the older sample is merged and cut with the rest";
    EXPECT_TRUE(store->isChangedOxygenSaturationsData());
    EXPECT_TRUE(session.companion().takeReceived().empty()) << "samples are not sent to the phone";
    EXPECT_TRUE(complications.takeReloadedTimelines().empty());

    // With room in the list the older sample stays, rounded: 0.57 * 100 falls just under 57.
    saveWatchOxygenSaturations(std::vector{oxygen("stored", 0)});
    auto newer = oxygenSample(0.98, 10);
    auto old = oxygenSample(0.57, -30);
    deliver({newer, old});
    EXPECT_EQ(storedOxygenIds(),
              (std::vector<std::string>{newer->UUID().uuidString(), "stored", old->UUID().uuidString()}));
    EXPECT_EQ(loadWatchOxygenSaturations()->back().value, 57);
    EXPECT_EQ(text(screen->oxygenValue()), "98%");
}

TEST_F(NewTrackTest, ADeliveryNotNewerThanTheStoredRecordShowsTheStoredRecord) {
    saveWatchOxygenSaturations(std::vector{oxygen("stored", 5, 93)});
    saveWatchHeartRates(std::vector{heartRate("stored", 5, 61)});
    activate();
    // The labels are overwritten so the checks below prove the delivery rewrote them.
    screen->oxygenValue()->setText("changed");
    screen->pulseValue()->setText("changed");
    // Both samples have the same time as the stored records, so neither is newer: nothing is
    // stored, no change flag is set, and the stored values are shown again.
    deliver({oxygenSample(0.99, 5), heartRateSample(90, 5)});
    EXPECT_EQ(text(screen->oxygenValue()), "93%");
    EXPECT_EQ(text(screen->pulseValue()), "61 BPM");
    EXPECT_EQ(storedOxygenIds(), std::vector<std::string>{"stored"});
    EXPECT_EQ(loadWatchHeartRates()->size(), 1u);
    EXPECT_FALSE(store->isChangedOxygenSaturationsData());
    EXPECT_FALSE(store->isChangedHeartRateData());
}

TEST_F(NewTrackTest, AHeartRateDeliveryIsStoredOnlyBesideStoredRecords) {
    activate();
    // With no stored heart-rate list the sample is dropped, just as oxygen is.
    deliver({heartRateSample(80, 31)});
    EXPECT_EQ(loadWatchHeartRates(), std::nullopt);
    EXPECT_FALSE(store->isChangedHeartRateData());

    saveWatchHeartRates(std::vector{heartRate("stored", 0, 60)});
    auto newest = heartRateSample(88.9, 20);
    auto older = heartRateSample(75, 10);
    // 88.9 becomes 89; the newest at at(20) reads "10 minutes ago" at the at(30) clock.
    deliver({older, newest});
    auto list = *loadWatchHeartRates();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, newest->UUID().uuidString());
    EXPECT_EQ(list[0].value, 89) << "rounded to the nearest";
    EXPECT_EQ(list[1].id, older->UUID().uuidString());
    EXPECT_EQ(text(screen->pulseValue()), "89 BPM");
    EXPECT_EQ(text(screen->pulseDescription()), "10 minutes ago");
    EXPECT_TRUE(store->isChangedHeartRateData());
}

TEST_F(NewTrackTest, ADeliveryWithASampleOfAnotherKindIsDroppedWhole) {
    saveWatchOxygenSaturations(std::vector{oxygen("stored", 0)});
    defaults().set(Value(true), keys::isWatchEveryNewValue);
    activate();
    center.takeRecord();
    // A category sample in the same delivery stops the oxygen sample too: no store, no
    // notification. The last-measured date also keeps the at(30) written by activation's empty
    // first delivery.
    auto other = std::make_shared<healthkit::HKCategorySample>(
        healthkit::HKQuantityTypeIdentifierOxygenSaturation, 1, foundation::UUID(), at(40));
    deliver({oxygenSample(0.95, 35), other});
    EXPECT_EQ(storedOxygenIds(), std::vector<std::string>{"stored"});
    EXPECT_TRUE(valueNotificationBodies().empty());
    EXPECT_EQ(loadLastMeasuredOxygenDate(), at(30));
}

TEST_F(NewTrackTest, SamplesOfOtherDevicesAreNotSeen) {
    saveWatchOxygenSaturations(std::vector{oxygen("stored", 0)});
    activate();
    // A phone device and a missing device are both outside the local-device predicate.
    deliver({oxygenSample(0.95, 35, healthkit::HKDevice{"phone"}), oxygenSample(0.95, 36, std::nullopt)});
    EXPECT_EQ(storedOxygenIds(), std::vector<std::string>{"stored"});
}

// The first activation starts one query per type; later ones ask for authorisation again but
// start no second pair, so a later sample is handled once.
TEST_F(NewTrackTest, OnlyTheFirstActivationStartsQueriesSoALaterSampleIsHandledOnce) {
    saveWatchOxygenSaturations(std::vector{oxygen("stored", 0)});
    saveWatchHeartRates(std::vector{heartRate("stored", 0)});
    defaults().set(Value(true), keys::isWatchDangerousValueSwitcher);
    for (int activation = 0; activation < 3; ++activation) {
        activate();
        screen->deactivate();
    }
    dispatch::drain();
    std::size_t started = 0;
    std::size_t stopped = 0;
    std::size_t authorizations = 0;
    for (const auto& line : HKHealthStore::takeRecord()) {
        started += line.starts_with("executeQuery ");
        stopped += line.starts_with("stopQuery ");
        authorizations += line.starts_with("requestAuthorization ");
    }
    // Two queries, one per type, from the first activation; none stopped, and one authorisation
    // request per activation.
    EXPECT_EQ(started, 2u);
    EXPECT_EQ(stopped, 0u);
    EXPECT_EQ(authorizations, 3u);
    center.takeRecord();

    auto sample = oxygenSample(0.90, 45);
    auto pulse = heartRateSample(72.5, 45);
    EXPECT_EQ(HKHealthStore::add({sample, pulse}), 2u) << "one running query per type";
    dispatch::drain();
    EXPECT_EQ(storedOxygenIds(), (std::vector<std::string>{sample->UUID().uuidString(), "stored"}));
    // 72.5 rounds up to 73.
    EXPECT_EQ(loadWatchHeartRates()->front().value, 73);
    // A single notification despite three activations shows the sample was handled once.
    EXPECT_EQ(valueNotificationBodies(),
              std::vector<std::string>{"Your blood oxygen level has dropped to 90% or lower"});
}

// The screen goes when the root is reloaded; the watch must go on storing and alerting on its
// own samples, and a later main screen shows them without starting a second pair of queries.
TEST_F(NewTrackTest, TheIntakeOutlivesTheScreen) {
    saveWatchOxygenSaturations(std::vector{oxygen("stored", 0)});
    saveWatchHeartRates(std::vector{heartRate("stored", 0)});
    defaults().set(Value(true), keys::isWatchDangerousValueSwitcher);
    activate();
    screen->deactivate();
    // Only the test's reference goes; the intake keeps its queries running.
    screen.reset();
    dispatch::drain();
    HKHealthStore::takeRecord();
    center.takeRecord();

    auto low = oxygenSample(0.85, 45);
    EXPECT_EQ(HKHealthStore::add({low, heartRateSample(70, 45)}), 2u);
    dispatch::drain();
    EXPECT_EQ(storedOxygenIds(), (std::vector<std::string>{low->UUID().uuidString(), "stored"}));
    EXPECT_EQ(loadWatchHeartRates()->front().value, 70);
    EXPECT_TRUE(store->isChangedOxygenSaturationsData());
    EXPECT_EQ(valueNotificationBodies(),
              std::vector<std::string>{"Your blood oxygen level has dropped to 85% or lower"});

    // The new screen shares the same intake, so activating it starts no further queries.
    screen = NewTrackInterfaceController::instantiate(*store, store->watchConnectivityService(), *intake);
    activate();
    auto lower = oxygenSample(0.80, 50);
    deliver({lower});
    EXPECT_EQ(text(screen->oxygenValue()), "80%");
    EXPECT_EQ(valueNotificationBodies(),
              std::vector<std::string>{"Your blood oxygen level has dropped to 80% or lower"});
    for (const auto& line : HKHealthStore::takeRecord())
        EXPECT_FALSE(line.starts_with("executeQuery ")) << line;
}

TEST_F(NewTrackTest, StoredSamplesAreDeliveredToANewQuery) {
    // Added before activation, the sample reaches the first query's initial results and is merged
    // beside the stored record.
    HKHealthStore::add({oxygenSample(0.95, 20)});
    saveWatchOxygenSaturations(std::vector{oxygen("stored", 0)});
    activate();
    EXPECT_EQ(storedOxygenIds().size(), 2u);
    EXPECT_EQ(text(screen->oxygenValue()), "95%");
}

} // namespace
} // namespace watch
