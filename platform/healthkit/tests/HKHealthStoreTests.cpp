/*
 * Checks unit conversion and the shared sample store. The tests cover what a query receives when
 * run and after later additions, that stopping a query silences even deliveries already queued,
 * how authorization is answered, and that each store's handlers run on its own queue. The fixture
 * resets the shared store before and after each test, because every store object reads and writes
 * the same state. Queues are drained before results are checked.
 */
#include "healthkit/HKHealthStore.h"

#include "dispatch/Dispatch.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace healthkit {
namespace {

using foundation::Date;

// A fixed starting time; sample times are offsets from it in minutes.
const Date base = Date::fromTimeIntervalSince1970(1797413400);

// Builds a percent sample holding the given fraction, from the local device unless another device
// or none is given.
std::shared_ptr<const HKSample> oxygen(double fraction, double minutes,
                                       std::optional<HKDevice> device = HKDevice::localDevice()) {
    return std::make_shared<HKQuantitySample>(
        *HKQuantityType::quantityTypeForIdentifier(HKQuantityTypeIdentifierOxygenSaturation),
        HKQuantity(HKUnit::percentUnit(), fraction), foundation::UUID(),
        base.addingTimeInterval(minutes * 60), std::move(device));
}

// Always from the local device, in count/min.
std::shared_ptr<const HKSample> heartRate(double bpm, double minutes) {
    return std::make_shared<HKQuantitySample>(
        *HKQuantityType::quantityTypeForIdentifier(HKQuantityTypeIdentifierHeartRate),
        HKQuantity(*HKUnit::unitFromString("count/min"), bpm), foundation::UUID(),
        base.addingTimeInterval(minutes * 60));
}

TEST(HKQuantity, ConvertsWithinADimensionAndDescribesInItsOwnUnit) {
    HKQuantity percent(HKUnit::percentUnit(), 0.97);
    // Percent converts to count because both are scalars. count/min is a frequency, so converting
    // to it gives nothing.
    EXPECT_EQ(percent.doubleValueForUnit(HKUnit::countUnit()), 0.97);
    EXPECT_EQ(percent.doubleValueForUnit(HKUnit::percentUnit()), 0.97);
    EXPECT_EQ(percent.doubleValueForUnit(*HKUnit::unitFromString("count/min")), std::nullopt);
    EXPECT_EQ(percent.description(), "0.97 %");
    EXPECT_EQ(HKQuantity(*HKUnit::unitFromString("count/min"), 72).description(), "72 count/min");
    EXPECT_EQ(HKUnit::unitFromString("furlong"), std::nullopt);
    EXPECT_EQ(HKQuantityType::quantityTypeForIdentifier("HKQuantityTypeIdentifierStepCount"), std::nullopt);
}

class HealthStoreTest : public ::testing::Test {
protected:
    void SetUp() override { HKHealthStore::reset(); }
    void TearDown() override {
        // The queues are drained first so queued handlers finish before the shared state is reset.
        dispatch::drain();
        HKHealthStore::reset();
    }

    // Records each delivery's values, and on which thread it came.
    struct Deliveries {
        // Handlers write from the store queues while the test reads after draining.
        std::mutex mutex;
        std::vector<std::vector<double>> values;
        std::vector<bool> onMainThread;
    };

    std::shared_ptr<HKAnchoredObjectQuery> query(const char* type, Deliveries& deliveries,
                                                 std::optional<HKPredicate> predicate) {
        // The same handler serves initial results and updates, so the first entry is always the
        // executeQuery results, empty when nothing matched.
        auto handler = [&deliveries](HKAnchoredObjectQuery&, std::optional<HKSamples> added,
                                     std::optional<HKSamples>, std::optional<HKQueryAnchor>,
                                     std::optional<HKError>) {
            std::vector<double> values;
            if (added)
                for (const auto& sample : *added) {
                    // Queries here are built only for quantity types, so each delivered sample is
                    // a quantity sample.
                    const auto& quantity = dynamic_cast<const HKQuantitySample&>(*sample).quantity();
                    // Percent reads in count. Heart rate does not, so it falls back to count/min,
                    // and -1 marks a sample readable in neither.
                    auto value = quantity.doubleValueForUnit(HKUnit::countUnit());
                    if (!value)
                        value = quantity.doubleValueForUnit(*HKUnit::unitFromString("count/min"));
                    values.push_back(value.value_or(-1));
                }
            std::lock_guard lock(deliveries.mutex);
            deliveries.values.push_back(values);
            deliveries.onMainThread.push_back(dispatch::isMainThread());
        };
        // No anchor is given, so the first results scan every stored sample.
        auto made = std::make_shared<HKAnchoredObjectQuery>(*HKQuantityType::quantityTypeForIdentifier(type),
                                                            std::move(predicate), std::nullopt, 0, handler);
        made->setUpdateHandler(handler);
        return made;
    }
};

TEST_F(HealthStoreTest, AQueryDeliversWhatIsStoredThenEachLaterMatchingAddition) {
    // Of these only 0.95 passes: the heart rate has the wrong type and 0.96 comes from another
    // device.
    HKHealthStore::add({oxygen(0.95, 0), heartRate(70, 1), oxygen(0.96, 2, HKDevice{"phone"})});
    HKHealthStore store;
    Deliveries deliveries;
    store.executeQuery(query(HKQuantityTypeIdentifierOxygenSaturation, deliveries,
                             HKQuery::predicateForObjectsFromDevices({HKDevice::localDevice()})));
    dispatch::drain();
    // A heart rate matches no query, so no query gets a delivery.
    EXPECT_EQ(HKHealthStore::add({heartRate(72, 3)}), 0u);
    // 0.90 has no device, so the predicate rejects it. 0.93 and 0.92 reach the one query in a
    // single delivery, hence 1.
    EXPECT_EQ(HKHealthStore::add({oxygen(0.93, 4), oxygen(0.90, 5, std::nullopt), oxygen(0.92, 6)}), 1u);
    dispatch::drain();

    const std::vector<std::vector<double>> expected{{0.95}, {0.93, 0.92}};
    EXPECT_EQ(deliveries.values, expected);
    EXPECT_EQ(deliveries.onMainThread, (std::vector<bool>{false, false}));
    const std::vector<std::string> record{
        "executeQuery HKAnchoredObjectQuery HKQuantityTypeIdentifierOxygenSaturation predicate: devices "
        "[local] "
        "anchor: none limit: 0"};
    // add leaves no line in the record, so only the executeQuery line is there.
    EXPECT_EQ(HKHealthStore::takeRecord(), record);
}

TEST_F(HealthStoreTest, QueriesOutliveTheStoreObjectThatRanThem) {
    Deliveries deliveries;
    {
        HKHealthStore store;
        // The store object ends here, but the query stays registered with its queue.
        store.executeQuery(query(HKQuantityTypeIdentifierHeartRate, deliveries, std::nullopt));
    }
    HKHealthStore::add({heartRate(80, 0)});
    dispatch::drain();
    ASSERT_EQ(deliveries.values.size(), 2u);
    // The initial results are empty because the store was empty, and the update then brings 80.
    EXPECT_TRUE(deliveries.values[0].empty());
    EXPECT_EQ(deliveries.values[1], std::vector<double>{80});
}

TEST_F(HealthStoreTest, AStoppedQueryGetsNothingMoreNotEvenWhatWasAlreadyQueued) {
    HKHealthStore store;
    Deliveries deliveries;
    auto stopped = query(HKQuantityTypeIdentifierOxygenSaturation, deliveries, std::nullopt);
    store.executeQuery(stopped);
    dispatch::drain();
    HKHealthStore::takeRecord();

    // Hold the store's queue, queue a delivery behind the held handler, then stop the query.
    std::mutex held;
    // The test holds the mutex, so the completion queued next blocks the store's queue and the
    // delivery from add waits behind it.
    std::unique_lock hold(held);
    store.requestAuthorization({}, {}, [&held](bool, std::optional<HKError>) { std::lock_guard wait(held); });
    EXPECT_EQ(HKHealthStore::add({oxygen(0.93, 1)}), 1u);
    HKHealthStore stopper; // any store object stops it
    // The stop lands while that delivery is still queued, so the stopped flag suppresses it once
    // the queue runs.
    stopper.stopQuery(stopped);
    hold.unlock();
    dispatch::drain();
    // The query was removed, so nothing is handed to it.
    EXPECT_EQ(HKHealthStore::add({oxygen(0.92, 2)}), 0u);
    stopper.stopQuery(stopped); // not running any more: nothing
    dispatch::drain();

    EXPECT_TRUE(stopped->isStopped());
    ASSERT_EQ(deliveries.values.size(), 1u) << "only the first results, before the stop";
    EXPECT_TRUE(deliveries.values[0].empty());
    const auto record = HKHealthStore::takeRecord();
    // The first line is the authorization request, and the second stop added nothing.
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[1], "stopQuery HKAnchoredObjectQuery HKQuantityTypeIdentifierOxygenSaturation");
}

TEST_F(HealthStoreTest, AuthorisationIsRecordedAndAnsweredOnTheStoresQueue) {
    // The answer is set before any store exists, since all stores share it.
    HKHealthStore::setAuthorizationAnswer(false, HKError{"refused"});
    HKHealthStore store;
    auto types = std::set<HKQuantityType>{
        *HKQuantityType::quantityTypeForIdentifier(HKQuantityTypeIdentifierOxygenSaturation),
        *HKQuantityType::quantityTypeForIdentifier(HKQuantityTypeIdentifierHeartRate)};
    std::optional<bool> answer;
    std::optional<HKError> error;
    bool onMain = true;
    store.requestAuthorization(types, types, [&](bool success, std::optional<HKError> given) {
        answer = success;
        error = given;
        onMain = dispatch::isMainThread();
    });
    dispatch::drain();
    EXPECT_EQ(answer, false);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription, "refused");
    EXPECT_FALSE(onMain);
    // The types print in the set's order, not the order they were listed in.
    EXPECT_EQ(HKHealthStore::takeRecord(),
              std::vector<std::string>{
                  "requestAuthorization share: [HKQuantityTypeIdentifierHeartRate, "
                  "HKQuantityTypeIdentifierOxygenSaturation] read: "
                  "[HKQuantityTypeIdentifierHeartRate, HKQuantityTypeIdentifierOxygenSaturation]"});
}

TEST_F(HealthStoreTest, TwoStoresRunTheirHandlersOnQueuesOfTheirOwn) {
    HKHealthStore first;
    HKHealthStore second;
    std::mutex mutex;
    std::set<std::thread::id> threads;
    auto handler = [&](HKAnchoredObjectQuery&, std::optional<HKSamples>, std::optional<HKSamples>,
                       std::optional<HKQueryAnchor>, std::optional<HKError>) {
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
    };
    // Only results handlers are set, so each query gets one delivery, on its store's queue.
    for (HKHealthStore* store : {&first, &second})
        store->executeQuery(std::make_shared<HKAnchoredObjectQuery>(
            *HKQuantityType::quantityTypeForIdentifier(HKQuantityTypeIdentifierHeartRate), std::nullopt,
            std::nullopt, 0, handler));
    dispatch::drain();
    // Two thread ids show that the two stores' queues ran apart.
    EXPECT_EQ(threads.size(), 2u);
}

TEST_F(HealthStoreTest, AStoreEndedByItsOwnHandlerDoesNotWaitForItself) {
    auto store = std::make_shared<HKHealthStore>();
    std::weak_ptr<HKHealthStore> weakStore = store;
    // This copy is the last reference once store is reset. The handler drops it on the store's own
    // queue, so the destructor runs there and must hand its queue off rather than wait for itself.
    std::shared_ptr<HKHealthStore> heldByHandler = store;
    store->requestAuthorization({}, {},
                                [&heldByHandler](bool, std::optional<HKError>) { heldByHandler.reset(); });
    store.reset();
    dispatch::drain();
    // The store ended even though its end began on its own queue.
    EXPECT_TRUE(weakStore.expired());
}

} // namespace
} // namespace healthkit
