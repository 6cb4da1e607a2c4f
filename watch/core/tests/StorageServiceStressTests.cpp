// The lists change from three threads at once: the session's queue (records from the phone),
// the main thread (manual entry) and a third thread standing in for the health store's queue.
// Every record has its own id and date, so with every load-merge-save serialised the stored
// list must end as exactly the 20 newest records ever added; a lost update would drop one.
#include "watch/core/StorageService.h"
#include "watch/core/WatchValueStore.h"

#include "clockkit/CLKComplicationServer.h"
#include "dispatch/Dispatch.h"
#include "foundation/Console.h"
#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace watch {
namespace {

using foundation::Date;
using foundation::Dictionary;
using foundation::Value;

constexpr int recordsPerThread = 60;
constexpr int threads = 3;
const Date base = Date::fromTimeIntervalSince1970(1797413400);

// Dates interleave across the threads so that each thread's records compete for the top 20.
Date dateFor(int thread, int i) {
    return base.addingTimeInterval(static_cast<double>(i * threads + thread));
}

std::string idFor(int thread, int i) {
    return std::to_string(thread) + "-" + std::to_string(i);
}

template <class Record> void expectTheTwentyNewest(const std::vector<Record>& stored) {
    ASSERT_EQ(stored.size(), StorageService::maximumRecords);
    std::set<std::string> unique;
    for (const auto& record : stored)
        unique.insert(record.id);
    EXPECT_EQ(unique.size(), stored.size()) << "no duplicate id";
    // The newest overall come from the last index of each thread, interleaved.
    const int total = recordsPerThread * threads;
    for (std::size_t position = 0; position < stored.size(); ++position) {
        const int order = total - 1 - static_cast<int>(position);
        EXPECT_EQ(stored[position].id, idFor(order % threads, order / threads)) << "position " << position;
    }
}

TEST(StorageServiceStress, ThreeThreadsChangingBothListsLoseNothing) {
    foundation::testing::ScopedDataDirectory dataDirectory;
    foundation::ScopedConsoleCapture console;
    clockkit::CLKComplicationServer::shared().reset();
    watchconnectivity::WCSession session;
    session.companion().setAppInstalled(false); // keep manual entries local
    auto store = StorageService::make(WatchConnectivityService::make(session));
    dispatch::drain();

    // Thread 0: the phone, through the session's queue, single records and small lists.
    std::thread phone([&] {
        for (int i = 0; i < recordsPerThread; ++i) {
            OxygenSaturation oxygen{idFor(0, i), dateFor(0, i), 95, "normal"};
            HeartRate heartRate{idFor(0, i), dateFor(0, i), 60};
            if (i % 2 == 0) {
                session.companion().transferUserInfo(
                    Dictionary{{"addNewOxygen", oxygen.encoded()}, {"addHeartRate", heartRate.encoded()}});
            } else {
                session.companion().updateApplicationContext(
                    Dictionary{{"addNewOxygens", Value(foundation::Array{oxygen.encoded()})},
                               {"addNewHeartRates", Value(foundation::Array{heartRate.encoded()})}});
            }
        }
    });
    // Thread 2: the health store's queue, writing the lists itself through the store's lock.
    std::thread healthStore([&] {
        for (int i = 0; i < recordsPerThread; ++i) {
            store->updateOxygenSaturations([&](std::vector<OxygenSaturation> stored) {
                return StorageService::mergeOxygenSaturations(stored,
                                                              {{idFor(2, i), dateFor(2, i), 90, "none"}});
            });
            store->updateHeartRates([&](std::vector<HeartRate> stored) {
                return StorageService::mergeHeartRates(stored, {{idFor(2, i), dateFor(2, i), 70}});
            });
        }
    });
    // Thread 1: manual entry on the main thread.
    for (int i = 0; i < recordsPerThread; ++i) {
        store->addOxygenSaturation({idFor(1, i), dateFor(1, i), 98, "none"});
        store->addHeartRate({idFor(1, i), dateFor(1, i), 80});
    }
    phone.join();
    healthStore.join();
    dispatch::drain();

    auto oxygen = loadWatchOxygenSaturations();
    auto heartRates = loadWatchHeartRates();
    ASSERT_TRUE(oxygen);
    ASSERT_TRUE(heartRates);
    expectTheTwentyNewest(*oxygen);
    expectTheTwentyNewest(*heartRates);
    clockkit::CLKComplicationServer::shared().reset();
}

} // namespace
} // namespace watch
