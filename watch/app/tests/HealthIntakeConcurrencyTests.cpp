#include "IntakeFixture.h"

#include <thread>

namespace watch {
namespace {

using foundation::Dictionary;
using foundation::Value;
using testing::at;
using testing::oxygenSample;

using HealthIntakeConcurrency = testing::IntakeTest;

// The phone's records and the health store's samples reach the stored blood-oxygen list from
// the session's queue and from two health-store queues at once (two intakes, each with its
// own health store, so their handlers really run side by side). A read-merge-write that interleaved
// with another would lose a record; the list stays under twenty so that every one must stay.
TEST_F(HealthIntakeConcurrency, PhoneAndHealthStoreQueuesChangeTheListsAtOnceWithoutLosingARecord) {
    constexpr int rounds = 12;
    constexpr int perSource = 6;
    session.companion().setReachable(false); // no forced load: only the threads below write
    for (int round = 0; round < rounds; ++round) {
        healthkit::HKHealthStore::reset(); // forget the earlier rounds' queries
        saveWatchOxygenSaturations(std::vector<OxygenSaturation>{{"first", at(0), 97, "none"}});
        saveWatchHeartRates(std::vector<HeartRate>{{"first", at(0), 60}});
        auto firstIntake = HealthIntake::make(*store);
        auto secondIntake = HealthIntake::make(*store);
        auto first =
            NewTrackInterfaceController::instantiate(*store, store->watchConnectivityService(), *firstIntake);
        auto second =
            NewTrackInterfaceController::instantiate(*store, store->watchConnectivityService(), *secondIntake);
        first->activate();
        second->activate();
        dispatch::drain();

        std::thread phone([&] {
            for (int i = 1; i <= perSource; ++i) {
                // Older than everything stored, so the samples below stay the newest.
                const std::string id = "phone-" + std::to_string(i);
                Dictionary record{{"id", Value(id)},
                                  {"date", Value(at(-i))},
                                  {"value", Value(std::int64_t{95})},
                                  {"calculatedValue", Value("normal")}};
                Dictionary heart{
                    {"id", Value(id)}, {"date", Value(at(-i))}, {"value", Value(std::int64_t{70})}};
                session.companion().transferUserInfo(
                    Dictionary{{"addNewOxygen", Value(record)}, {"addHeartRate", Value(heart)}});
            }
        });
        std::thread sensors([&] {
            for (int i = 1; i <= perSource; ++i)
                healthkit::HKHealthStore::add({oxygenSample(0.95, i), testing::heartRateSample(70, i)});
        });
        phone.join();
        sensors.join();
        dispatch::drain();

        auto oxygen = *loadWatchOxygenSaturations();
        auto heartRates = *loadWatchHeartRates();
        EXPECT_EQ(oxygen.size(), 1u + 2 * perSource) << "round " << round;
        EXPECT_EQ(heartRates.size(), 1u + 2 * perSource) << "round " << round;
        for (std::size_t i = 1; i < oxygen.size(); ++i)
            EXPECT_GE(oxygen[i - 1].date, oxygen[i].date);
        first->deactivate();
        second->deactivate();
    }
}

} // namespace
} // namespace watch
