/*
 * StorageService keeps the stored oxygen and heart-rate lists and merges into them records from
 * the phone, manual entry and health-store deliveries. The fixture builds a service on a test
 * session, registers a change observer and two recording screens, then drains the main queue.
 * Received records are merged and written before the call returns, but screens and observers hear
 * of it only on the main queue, hence dispatch::drain before checking calls. Manual entry tells
 * them at once. Merging takes the union by id with the stored record winning, orders newest first
 * and keeps at most 20. Health deliveries merge only when newer than the stored newest, tell no
 * screen, and move the last-measured date in the same single write.
 */
#include "watch/core/StorageService.h"
#include "watch/core/WatchValueStore.h"

#include "dispatch/Dispatch.h"
#include "foundation/Clock.h"
#include "foundation/Console.h"
#include "foundation/UserDefaults.h"
#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

#include <ostream>

#include <atomic>
#include <mutex>
#include <ostream>
#include <thread>

namespace watch {
namespace {

using foundation::Date;
using foundation::Value;
using watchconnectivity::WCCompanion;
using watchconnectivity::WCSession;

// The base instant. The helpers below place records at minute offsets from it.
const Date base = Date::fromTimeIntervalSince1970(1797413400);

// For example, oxygen("a", 10) is dated base + 600 seconds, with value 97 and class "none".
OxygenSaturation oxygen(const std::string& id, double minutes, std::uint16_t value = 97) {
    return {id, base.addingTimeInterval(minutes * 60), value, "none"};
}

HeartRate heartRate(const std::string& id, double minutes, std::uint16_t value = 64) {
    return {id, base.addingTimeInterval(minutes * 60), value};
}

// The id sequence is how most tests check both membership and newest-first order.
template <class Record> std::vector<std::string> ids(const std::vector<Record>& records) {
    std::vector<std::string> result;
    for (const auto& record : records)
        result.push_back(record.id);
    return result;
}

// A screen: records what it is told and whether that came on the main thread.
class RecordingScreen final : public OxygenSaturationDataSource, public HeartRateDataSource {
public:
    // Logs the row position the screen is told to remove, for example "remove(3)".
    void remove(std::size_t at) override { add("remove(" + std::to_string(at) + ")"); }
    void insertNewest() override { add("insertNewest"); }
    void reload() override { add("reload"); }

    // Returns a copy taken under the lock, because calls arrive on the main queue while the test
    // thread may be reading.
    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // True if any call at all arrived off the main thread, which every test expects never to
    // happen.
    bool anyOffMainThread() const { return offMainThread_; }

private:
    // The off-main flag is atomic and is set before the lock is taken.
    void add(const std::string& call) {
        if (!dispatch::isMainThread())
            offMainThread_ = true;
        // The complication reloads that follow a call show up in the same record.
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
    }
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::atomic<bool> offMainThread_{false};
};

class StorageServiceTest : public ::testing::Test {
protected:
    // The observer, the screens and a drain all happen before a test starts, so startup work is
    // never counted as one of its changes or calls.
    void SetUp() override {
        WCSession::setSupported(true);
        store = StorageService::make(WatchConnectivityService::make(session));
        // Records each change together with whether it arrived on the main thread, so takeChanges
        // can check the thread.
        store->addChangeObserver([this](RecordList list) {
            std::lock_guard lock(changesMutex);
            changes.push_back({list, dispatch::isMainThread()});
        });
        store->setOxygenSaturationDataSource(oxygenScreen);
        store->setHeartRateDataSource(heartRateScreen);
        dispatch::drain();
    }
    // Runs whatever a test left queued while the fixture's screens and store still exist.
    void TearDown() override { dispatch::drain(); }

    // A missing or undecodable stored list reads as an empty id list.
    std::vector<std::string> storedOxygenIds() const {
        return ids(loadWatchOxygenSaturations().value_or(std::vector<OxygenSaturation>{}));
    }
    std::vector<std::string> storedHeartRateIds() const {
        return ids(loadWatchHeartRates().value_or(std::vector<HeartRate>{}));
    }
    // The change events since the last call; all of them must have come on the main thread.
    std::vector<RecordList> takeChanges() {
        std::lock_guard lock(changesMutex);
        std::vector<RecordList> lists;
        for (const auto& [list, onMain] : changes) {
            EXPECT_TRUE(onMain);
            lists.push_back(list);
        }
        changes.clear();
        return lists;
    }
    static constexpr RecordList oxygenList = RecordList::oxygenSaturations;
    static constexpr RecordList heartRateList = RecordList::heartRates;

    // Members are destroyed in reverse order, so the data directory, the console capture and the
    // session all outlive the store.
    foundation::testing::ScopedDataDirectory dataDirectory;
    foundation::ScopedConsoleCapture console;
    std::mutex changesMutex;
    std::vector<std::pair<RecordList, bool>> changes;
    WCSession session;
    std::shared_ptr<StorageService> store;
    std::shared_ptr<RecordingScreen> oxygenScreen = std::make_shared<RecordingScreen>();
    std::shared_ptr<RecordingScreen> heartRateScreen = std::make_shared<RecordingScreen>();
};

// Stored a(10 min, value 90) and b(0); added c(5), a(20, value 99) and c(30). The stored a wins
// over the added one, and the first added c is kept over the later one. Ordered newest first that
// gives a(10), c(5), b(0).
TEST(StorageServiceMerge, UnionByIdWhereTheStoredRecordWinsThenNewestFirst) {
    const std::vector<OxygenSaturation> stored{oxygen("a", 10, 90), oxygen("b", 0)};
    const std::vector<OxygenSaturation> added{oxygen("c", 5), oxygen("a", 20, 99), oxygen("c", 30)};
    auto merged = StorageService::mergeOxygenSaturations(stored, added);
    EXPECT_EQ(ids(merged), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(merged[0].value, 90) << "the stored record stays with its own value";
    EXPECT_EQ(merged[0].date, base.addingTimeInterval(600));
}

// h0 to h24 sit at minutes 0 to 24. Keeping the 20 newest gives h24 down to h5.
TEST(StorageServiceMerge, KeepsTheTwentyNewest) {
    std::vector<HeartRate> added;
    for (int i = 0; i < 25; ++i)
        added.push_back(heartRate("h" + std::to_string(i), i));
    auto merged = StorageService::mergeHeartRates({}, added);
    ASSERT_EQ(merged.size(), 20u);
    EXPECT_EQ(merged.front().id, "h24");
    EXPECT_EQ(merged.back().id, "h5");

    // Exactly 20 records stay 20; adding a 21st is cut back to 20.
    std::vector<HeartRate> twenty(added.begin(), added.begin() + 20);
    EXPECT_EQ(StorageService::mergeHeartRates({}, twenty).size(), 20u);
    twenty.push_back(heartRate("new", 100));
    EXPECT_EQ(StorageService::mergeHeartRates({}, twenty).size(), 20u) << "21 records are cut to 20";
}

// Duplicate ids within the stored list collapse to the first one, so the value stays 70.
TEST(StorageServiceMerge, FirstOfSeveralStoredRecordsWithOneIdStays) {
    auto merged = StorageService::mergeHeartRates({heartRate("x", 1, 70), heartRate("x", 2, 80)}, {});
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].value, 70);
}

// Both received ids are already stored, so the merged list equals the stored one by id. Nothing is
// flagged, the last-measured date stays put, and no screen or observer hears anything. An empty
// list against an empty store behaves the same way.
TEST_F(StorageServiceTest, AnUnchangedListChangesNothing) {
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{oxygen("a", 2, 90), oxygen("b", 1, 91)});
    saveLastMeasuredOxygenDate(base);
    store->didReceiveOxygenSaturations({oxygen("a", 50, 99), oxygen("b", 40, 99)});
    dispatch::drain();
    auto stored = *loadWatchOxygenSaturations();
    EXPECT_EQ(stored[0].value, 90);
    EXPECT_FALSE(store->isChangedOxygenSaturationsData());
    EXPECT_EQ(loadLastMeasuredOxygenDate(), base);
    EXPECT_TRUE(oxygenScreen->calls().empty());
    EXPECT_TRUE(takeChanges().empty());

    saveWatchHeartRates(std::vector<HeartRate>{});
    store->didReceiveHeartRates({});
    dispatch::drain();
    EXPECT_FALSE(store->isChangedHeartRateData());
    EXPECT_TRUE(heartRateScreen->calls().empty());
}

// Merged newest first: newer(10), stored(0), older(-10). The last-measured date is older's: base -
// 600 seconds.
TEST_F(StorageServiceTest, AReceivedListIsMergedAndReloadsOnTheMainQueue) {
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{oxygen("stored", 0)});
    // The last-measured date is the first record as received, not the newest.
    store->didReceiveOxygenSaturations({oxygen("older", -10), oxygen("newer", 10)});
    EXPECT_TRUE(oxygenScreen->calls().empty()) << "screen calls wait for the main queue";
    dispatch::drain();
    EXPECT_EQ(storedOxygenIds(), (std::vector<std::string>{"newer", "stored", "older"}));
    EXPECT_TRUE(store->isChangedOxygenSaturationsData());
    EXPECT_FALSE(store->isChangedHeartRateData());
    EXPECT_EQ(loadLastMeasuredOxygenDate(), base.addingTimeInterval(-600));
    EXPECT_EQ(oxygenScreen->calls(), std::vector<std::string>{"reload"});
    EXPECT_FALSE(oxygenScreen->anyOffMainThread());
    EXPECT_EQ(takeChanges(), std::vector{oxygenList});
}

// The ids are unchanged, yet the empty delivery still counts as a change and removes the
// last-measured date.
TEST_F(StorageServiceTest, AnEmptyListAgainstStoredRecordsRemovesTheLastMeasuredDate) {
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{oxygen("a", 3), oxygen("b", 2), oxygen("c", 1)});
    saveLastMeasuredOxygenDate(base);
    store->didReceiveOxygenSaturations({});
    dispatch::drain();
    EXPECT_EQ(storedOxygenIds(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(store->isChangedOxygenSaturationsData());
    EXPECT_FALSE(loadLastMeasuredOxygenDate());
    EXPECT_EQ(oxygenScreen->calls(), std::vector<std::string>{"reload"});
    EXPECT_EQ(takeChanges(), std::vector{oxygenList});
}

// Only the heart-rate list's flag, screen and change event respond.
TEST_F(StorageServiceTest, AReceivedHeartRateListIsAChangeOfThatList) {
    store->didReceiveHeartRates({heartRate("h", 0)});
    dispatch::drain();
    EXPECT_EQ(storedHeartRateIds(), std::vector<std::string>{"h"});
    EXPECT_TRUE(store->isChangedHeartRateData());
    EXPECT_EQ(heartRateScreen->calls(), std::vector<std::string>{"reload"});
    EXPECT_TRUE(oxygenScreen->calls().empty());
    EXPECT_EQ(takeChanges(), std::vector{heartRateList});
}

// A record already stored adds no row: the screen is told to rebuild, not to show the newest
// row a second time.
TEST_F(StorageServiceTest, AReceivedRecordWithAStoredIdKeepsTheStoredOneButStillCounts) {
    // The stored a keeps value 90. The last-measured date still follows the received record: 30 *
    // 60 = 1800 seconds.
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{oxygen("a", 0, 90)});
    store->didReceiveOxygenSaturation(oxygen("a", 30, 99));
    dispatch::drain();
    auto stored = *loadWatchOxygenSaturations();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value, 90);
    EXPECT_TRUE(store->isChangedOxygenSaturationsData());
    EXPECT_EQ(loadLastMeasuredOxygenDate(), base.addingTimeInterval(1800));
    EXPECT_EQ(oxygenScreen->calls(), std::vector<std::string>{"reload"});
    EXPECT_EQ(takeChanges(), std::vector{oxygenList});
}

// Only a new record that is now the newest goes on top; an older one lands inside the list.
TEST_F(StorageServiceTest, ARecordThatIsNotTheNewestMakesTheScreenRebuild) {
    // Merged order: newest(20), b(10), between(5), a(0), older(-5).
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{oxygen("b", 10), oxygen("a", 0)});
    store->didReceiveOxygenSaturation(oxygen("between", 5));
    store->didReceiveOxygenSaturation(oxygen("newest", 20));
    store->addOxygenSaturation(oxygen("older", -5));
    dispatch::drain();
    EXPECT_EQ(storedOxygenIds(), (std::vector<std::string>{"newest", "b", "between", "a", "older"}));
    EXPECT_EQ(oxygenScreen->calls(), (std::vector<std::string>{"reload", "reload", "insertNewest"}))
        << "the manual entry is told at once, the received ones on the main queue";
}

// The stored records run from minute 100 down to 81. old(0) would be 21st, so it is cut, yet it
// still sets the flag and reloads.
TEST_F(StorageServiceTest, ARecordOlderThanTwentyStoredIsDroppedButStillCounts) {
    std::vector<HeartRate> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back(heartRate("h" + std::to_string(i), 100 - i));
    saveWatchHeartRates(twenty);
    store->didReceiveHeartRate(heartRate("old", 0));
    dispatch::drain();
    EXPECT_EQ(storedHeartRateIds(), ids(twenty));
    EXPECT_TRUE(store->isChangedHeartRateData());
    EXPECT_EQ(heartRateScreen->calls(), std::vector<std::string>{"reload"});
}

// d sits at index 3. Once d is gone, a sits at index 0. The last-measured date becomes that of the
// newest remaining record, b, at 3 * 60 = 180 seconds. The unknown id changes nothing and sends no
// event.
TEST_F(StorageServiceTest, RemovalTellsThePositionAndMovesTheLastMeasuredDate) {
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{oxygen("a", 4), oxygen("b", 3), oxygen("c", 2),
                                                             oxygen("d", 1), oxygen("e", 0)});
    store->didRemoveOxygenSaturation("d");
    store->didRemoveOxygenSaturation("a");
    store->didRemoveOxygenSaturation("unknown");
    dispatch::drain();
    EXPECT_EQ(storedOxygenIds(), (std::vector<std::string>{"b", "c", "e"}));
    EXPECT_EQ(oxygenScreen->calls(), (std::vector<std::string>{"remove(3)", "remove(0)"}));
    EXPECT_EQ(loadLastMeasuredOxygenDate(), base.addingTimeInterval(180));
    EXPECT_TRUE(store->isChangedOxygenSaturationsData())
        << "a removal raises the flag, so that a screen that was away rebuilds";
    EXPECT_FALSE(store->isChangedHeartRateData());
    EXPECT_EQ(takeChanges(), (std::vector{oxygenList, oxygenList})) << "none for the unknown id";
}

// Removing the only record stores an empty list rather than no list, and removes the date. y sits
// at index 1 of the heart-rate list.
TEST_F(StorageServiceTest, RemovingTheOnlyRecordEmptiesTheListAndRemovesTheDate) {
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{oxygen("only", 0)});
    saveLastMeasuredOxygenDate(base);
    store->didRemoveOxygenSaturation("only");
    saveWatchHeartRates(std::vector<HeartRate>{heartRate("x", 0), heartRate("y", -1)});
    store->didRemoveHeartRate("y");
    dispatch::drain();
    ASSERT_TRUE(loadWatchOxygenSaturations());
    EXPECT_TRUE(loadWatchOxygenSaturations()->empty());
    EXPECT_FALSE(loadLastMeasuredOxygenDate());
    EXPECT_EQ(storedHeartRateIds(), std::vector<std::string>{"x"});
    EXPECT_EQ(heartRateScreen->calls(), std::vector<std::string>{"remove(1)"});
    EXPECT_EQ(takeChanges(), (std::vector{oxygenList, heartRateList}));
}

// No drain is needed: the received record is merged and stored before the call returns, with the
// unreadable value read as empty.
TEST_F(StorageServiceTest, AnUndecodableStoredListIsMergedAsEmptyAndOverwritten) {
    foundation::UserDefaults::standard().set(Value("garbage"), keys::watchOxygenSaturationsData);
    store->didReceiveOxygenSaturation(oxygen("a", 0));
    EXPECT_EQ(storedOxygenIds(), std::vector<std::string>{"a"});
}

// The sent oxygen message carries no "calculatedValue" key. Messages go out in call order, oxygen
// first.
TEST_F(StorageServiceTest, ManualEntryIsStoredSentAndShownAtOnce) {
    store->addOxygenSaturation(oxygen("m", 5, 98));
    // Direct calls on the calling (main) queue, no drain needed.
    EXPECT_EQ(oxygenScreen->calls(), std::vector<std::string>{"insertNewest"});
    EXPECT_EQ(takeChanges(), std::vector{oxygenList});
    EXPECT_EQ(storedOxygenIds(), std::vector<std::string>{"m"});
    EXPECT_EQ(loadLastMeasuredOxygenDate(), base.addingTimeInterval(300));
    EXPECT_TRUE(store->isChangedOxygenSaturationsData());

    store->addHeartRate(heartRate("h", 5, 70));
    EXPECT_EQ(heartRateScreen->calls(), std::vector<std::string>{"insertNewest"});
    EXPECT_EQ(takeChanges(), std::vector{heartRateList});
    EXPECT_TRUE(store->isChangedHeartRateData());

    auto sent = session.companion().received();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].dictionary.contains("addNewOxygen"));
    EXPECT_FALSE(sent[0].dictionary.at("addNewOxygen").dictionary()->contains("calculatedValue"));
    EXPECT_TRUE(sent[1].dictionary.contains("addHeartRate"));
}

// Whether the companion app is installed is checked at the time of entry. Installing it afterwards
// and draining sends nothing.
TEST_F(StorageServiceTest, ManualEntryWithoutTheCompanionAppIsKeptButNeverSent) {
    session.companion().setAppInstalled(false);
    store->addOxygenSaturation(oxygen("m", 0));
    session.companion().setAppInstalled(true);
    dispatch::drain();
    EXPECT_EQ(storedOxygenIds(), std::vector<std::string>{"m"});
    EXPECT_EQ(oxygenScreen->calls(), std::vector<std::string>{"insertNewest"});
    EXPECT_TRUE(session.companion().received().empty());
}

// Only the latest registered oxygen screen is told.
TEST_F(StorageServiceTest, DataSourcesAreHeldWeaklyAndTheLastRegisteredIsTold) {
    auto later = std::make_shared<RecordingScreen>();
    store->setOxygenSaturationDataSource(later);
    store->didReceiveOxygenSaturation(oxygen("a", 0));
    dispatch::drain();
    EXPECT_TRUE(oxygenScreen->calls().empty());
    EXPECT_EQ(later->calls(), std::vector<std::string>{"insertNewest"});

    // A screen released before the main queue runs is simply not told; the change is still
    // published.
    takeChanges();
    // The screen is released before the queued reload runs. The getter then returns null, but the
    // change event still arrives.
    store->didReceiveOxygenSaturation(oxygen("b", 1));
    later.reset();
    dispatch::drain();
    EXPECT_EQ(store->oxygenSaturationDataSource(), nullptr);
    EXPECT_EQ(takeChanges(), std::vector{oxygenList});

    // Releasing the fixture's last owner of the heart-rate screen clears the store's reference as
    // well.
    heartRateScreen.reset();
    store->addHeartRate(heartRate("h", 0));
    EXPECT_EQ(store->heartRateDataSource(), nullptr);
}

// p1 at minute 1 and p2 at minute 2 are stored as p2, p1. Removing p1 therefore reports position
// 1.
TEST_F(StorageServiceTest, ThePhoneRoadEndToEnd) {
    auto& companion = session.companion();
    companion.transferUserInfo(
        {{"addNewOxygens", Value(foundation::Array{oxygen("p1", 1).encoded(), oxygen("p2", 2).encoded()})}});
    companion.updateApplicationContext({{"removeOxygenKey", Value("p1")}});
    dispatch::drain();
    EXPECT_EQ(storedOxygenIds(), std::vector<std::string>{"p2"});
    EXPECT_EQ(oxygenScreen->calls(), (std::vector<std::string>{"reload", "remove(1)"}));
    EXPECT_FALSE(oxygenScreen->anyOffMainThread());
}

// The health-store step, for both kinds: whether the delivery goes in, what is shown, and that
// no screen or complication is told.
struct HealthMergeCase {
    // Stored records are saved only when storedAt is non-empty. Otherwise the list is left absent.
    const char* name;
    std::vector<double> storedAt; // minutes of the stored records, newest first
    // Both the delivery's date and its "new" record sit here. An "older" record sits 30 minutes
    // earlier.
    double newestSampleAt;
    // When false, the delivery carries a date but no records.
    bool withRecords;
    bool merged;
    // The id of the record the delivery reports as shown.
    const char* shown; // "" for nothing
};

void PrintTo(const HealthMergeCase& c, std::ostream* out) {
    *out << c.name;
}

// Adds parameters to the full fixture, so the screens and the observer are present.
class HealthMergeTest : public StorageServiceTest, public ::testing::WithParamInterface<HealthMergeCase> {};

// Every case runs for both kinds, and the two must agree on merged, shown and flag.
TEST_P(HealthMergeTest, MergesOnlyANewerDeliveryBesideStoredRecords) {
    const HealthMergeCase& c = GetParam();
    std::vector<OxygenSaturation> storedOxygen;
    std::vector<HeartRate> storedHeartRates;
    for (std::size_t i = 0; i < c.storedAt.size(); ++i) {
        storedOxygen.push_back(oxygen("stored-" + std::to_string(i), c.storedAt[i]));
        storedHeartRates.push_back(heartRate("stored-" + std::to_string(i), c.storedAt[i]));
    }
    if (!c.storedAt.empty()) {
        saveWatchOxygenSaturations(storedOxygen);
        saveWatchHeartRates(storedHeartRates);
    }
    const Date newest = base.addingTimeInterval(c.newestSampleAt * 60);
    std::vector<OxygenSaturation> oxygenRecords;
    std::vector<HeartRate> heartRateRecords;
    if (c.withRecords) {
        oxygenRecords = {oxygen("new", c.newestSampleAt, 91), oxygen("older", c.newestSampleAt - 30)};
        heartRateRecords = {heartRate("new", c.newestSampleAt, 88),
                            heartRate("older", c.newestSampleAt - 30)};
    }

    // The last-measured date equals the delivery's date, so the delivery is never newer than it
    // and isNewestValue stays false.
    saveLastMeasuredOxygenDate(newest); // no alert step in these cases
    const auto oxygenMerge = store->records<OxygenSaturation>().takeHealthDelivery(newest, oxygenRecords);
    const auto heartRateMerge = store->records<HeartRate>().takeHealthDelivery(newest, heartRateRecords);
    dispatch::drain();

    EXPECT_EQ(oxygenMerge.merged, c.merged);
    EXPECT_EQ(heartRateMerge.merged, c.merged);
    EXPECT_EQ(oxygenMerge.shown ? oxygenMerge.shown->id : "", c.shown);
    EXPECT_EQ(heartRateMerge.shown ? heartRateMerge.shown->id : "", c.shown);
    EXPECT_EQ(store->isChangedOxygenSaturationsData(), c.merged);
    EXPECT_EQ(store->isChangedHeartRateData(), c.merged);
    if (c.merged) {
        EXPECT_EQ(storedOxygenIds().front(), "new");
        EXPECT_EQ(storedOxygenIds().size(), c.storedAt.size() + 2)
            << "older samples of the delivery go in too";
        EXPECT_EQ(storedHeartRateIds().size(), c.storedAt.size() + 2);
    } else {
        EXPECT_EQ(storedOxygenIds(), ids(storedOxygen));
        EXPECT_EQ(storedHeartRateIds(), ids(storedHeartRates));
    }
    EXPECT_TRUE(oxygenScreen->calls().empty());
    EXPECT_TRUE(heartRateScreen->calls().empty());
    EXPECT_TRUE(takeChanges().empty());
    EXPECT_FALSE(oxygenMerge.isNewestValue);
}

// A stored newest at 70 or at 60 refuses a delivery at 60, since it must be strictly newer, and
// shows the stored record. A stored newest at 50 accepts it, giving 2 + 2 = 4 stored records. An
// empty store, or a newer delivery with no records, merges nothing and shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Deliveries, HealthMergeTest,
    ::testing::Values(HealthMergeCase{"emptyList", {}, 60, true, false, ""},
                      HealthMergeCase{"storedNewer", {70, 10}, 60, true, false, "stored-0"},
                      HealthMergeCase{"storedEqual", {60, 10}, 60, true, false, "stored-0"},
                      HealthMergeCase{"deliveryNewer", {50, 10}, 60, true, true, "new"},
                      HealthMergeCase{"noRecordConverted", {50, 10}, 60, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A blood-oxygen delivery moves "lastMeasuredOxygenDate" in the same step as the merge: set
// to the newest sample when none is stored (now for an empty delivery), moved forward only by
// a later sample, which is then the newest value to alert on.
TEST_F(StorageServiceTest, ADeliveryMovesTheLastMeasuredDateInTheSameStep) {
    // Fixes "now" at base + 30 minutes, the date a delivery without a date records when none is
    // stored.
    foundation::ScopedClock clock(base.addingTimeInterval(30 * 60));
    auto& oxygenStore = store->records<OxygenSaturation>();
    auto take = [&](std::optional<double> minutes) {
        return oxygenStore
            .takeHealthDelivery(
                minutes ? std::optional(base.addingTimeInterval(*minutes * 60)) : std::nullopt, {})
            .isNewestValue;
    };
    EXPECT_FALSE(take(std::nullopt));
    EXPECT_EQ(loadLastMeasuredOxygenDate(), base.addingTimeInterval(30 * 60)) << "now, for an empty delivery";
    saveLastMeasuredOxygenDate(std::nullopt);
    // With no stored date, a first delivery sets it but is not an alert. After that only a
    // strictly later date, 41 after 40, is the newest value and moves the date.
    EXPECT_FALSE(take(40)) << "a first delivery only sets the date";
    EXPECT_EQ(loadLastMeasuredOxygenDate(), base.addingTimeInterval(40 * 60));
    EXPECT_FALSE(take(40)) << "equal";
    EXPECT_FALSE(take(20));
    EXPECT_TRUE(take(41));
    EXPECT_EQ(loadLastMeasuredOxygenDate(), base.addingTimeInterval(41 * 60));
    // A heart-rate delivery never touches the oxygen date.
    EXPECT_FALSE(
        store->records<HeartRate>().takeHealthDelivery(base.addingTimeInterval(50 * 60), {}).isNewestValue);
    EXPECT_EQ(loadLastMeasuredOxygenDate(), base.addingTimeInterval(41 * 60)) << "heart rates leave it alone";
}

// How many times the file was put in place (every write renames a new file over it) while
// the change ran.
template <class Change> int writesOf(const std::filesystem::path& file, Change change) {
    // Watches the directory rather than the file, because each write renames a new file into
    // place. Only IN_MOVED_TO events naming the file are counted.
    const int watch = ::inotify_init1(IN_NONBLOCK);
    EXPECT_GE(watch, 0);
    ::inotify_add_watch(watch, file.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    change();
    int writes = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    // The watch is non-blocking, so reading stops once the events queued during the change are
    // used up.
    for (ssize_t length; (length = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((event->mask & IN_MOVED_TO) && event->len && file.filename() == event->name)
                ++writes;
            // Each event is variable-length: a fixed header followed by len bytes of name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    ::close(watch);
    return writes;
}

// The merge, the last-measured date and the alert mark of one delivery are one step and one
// write of the value store.
TEST_F(StorageServiceTest, ADeliveryIsOneWriteOfTheStore) {
    // The first delivery, at 10 minutes, beats stored(0) and sets the empty date to 600 seconds,
    // all in one rename.
    saveWatchOxygenSaturations(std::vector<OxygenSaturation>{oxygen("stored", 0)});
    saveLastMeasuredOxygenDate(std::nullopt);
    const auto file = foundation::UserDefaults::standard().filePath();
    HealthDelivery<OxygenSaturation> delivery;
    EXPECT_EQ(writesOf(file,
                       [&] {
                           delivery = store->records<OxygenSaturation>().takeHealthDelivery(
                               base.addingTimeInterval(600), {oxygen("new", 10), oxygen("older", 5)});
                       }),
              1);
    EXPECT_TRUE(delivery.merged);
    EXPECT_EQ(storedOxygenIds(), (std::vector<std::string>{"new", "older", "stored"}));
    EXPECT_EQ(loadLastMeasuredOxygenDate(), base.addingTimeInterval(600));

    // The second delivery, at 15 minutes, is later than the stored 10, so it both merges and is
    // the newest value.
    EXPECT_EQ(writesOf(file,
                       [&] {
                           delivery = store->records<OxygenSaturation>().takeHealthDelivery(
                               base.addingTimeInterval(900), {oxygen("newer", 15)});
                       }),
              1);
    EXPECT_TRUE(delivery.merged);
    EXPECT_TRUE(delivery.isNewestValue);
    // A delivery at minute 1 is older than the stored newest and the date, so nothing is renamed.
    EXPECT_EQ(writesOf(file,
                       [&] {
                           store->records<OxygenSaturation>().takeHealthDelivery(base.addingTimeInterval(60),
                                                                                 {oxygen("old", 1)});
                       }),
              0)
        << "nothing to change, nothing written";
}

// Deliveries of one sample on several queues at once: the date moves once, so one alert.
TEST_F(StorageServiceTest, OfSeveralDeliveriesOfOneSampleAtOnceOnlyOneIsTheNewestValue) {
    // Each round's sample is one second later than the last, so every round has exactly one date
    // move to win.
    constexpr int rounds = 20;
    constexpr int racers = 4;
    saveLastMeasuredOxygenDate(base);
    for (int round = 1; round <= rounds; ++round) {
        const Date sample = base.addingTimeInterval(round);
        std::atomic<int> yes{0};
        std::vector<std::thread> threads;
        for (int racer = 0; racer < racers; ++racer)
            threads.emplace_back([&] {
                if (store->records<OxygenSaturation>().takeHealthDelivery(sample, {}).isNewestValue)
                    ++yes;
            });
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(yes.load(), 1) << "round " << round;
        EXPECT_EQ(loadLastMeasuredOxygenDate(), sample);
    }
}

// Two calls to shared() must return the same service. It links to the shared connectivity service
// on the default session, registers as its delegate, and activates the session with exactly one
// console line.
TEST(StorageServiceShared, CreatesTheLinkOnTheDefaultSessionAndRegistersAsItsDelegate) {
    foundation::testing::ScopedDataDirectory dataDirectory;
    foundation::ScopedConsoleCapture console;
    WCSession::setSupported(true);
    StorageService& store = StorageService::shared();
    dispatch::drain();
    EXPECT_EQ(&StorageService::shared(), &store);
    EXPECT_EQ(&store.watchConnectivityService(), &WatchConnectivityService::shared());
    EXPECT_EQ(&WatchConnectivityService::shared().watchSession(), &WCSession::defaultSession());
    EXPECT_EQ(WatchConnectivityService::shared().delegate().get(), &store);
    EXPECT_EQ(WCSession::defaultSession().activationState(),
              watchconnectivity::WCSessionActivationState::activated);
    EXPECT_EQ(console.lines(), std::vector<std::string>{"WC Session activate with state: 2"});
}

} // namespace
} // namespace watch
