// The lists change from three threads at once: the session's queue (records from the phone),
// the main thread (manual entry) and a third thread standing in for the health store's queue.
// Every record has its own id and date, so with every load-merge-save serialised the stored
// list must end as exactly the 20 newest records that went in; a lost update would drop one.
// The health-store step leaves its record out when the list is empty or holds a newer one, and
// says so.
#include "watch/core/StorageService.h"
#include "watch/core/WatchValueStore.h"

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

// `leftOut`: ids that never went in.
template <class Record>
void expectTheTwentyNewest(const std::vector<Record>& stored, const std::set<std::string>& leftOut) {
    ASSERT_EQ(stored.size(), StorageService::maximumRecords);
    std::set<std::string> unique;
    for (const auto& record : stored)
        unique.insert(record.id);
    EXPECT_EQ(unique.size(), stored.size()) << "no duplicate id";
    // Dates interleave the threads: counting down through them gives the newest first.
    std::vector<std::string> expected;
    for (int order = recordsPerThread * threads - 1; order >= 0 && expected.size() < stored.size(); --order)
        if (!leftOut.contains(idFor(order % threads, order / threads)))
            expected.push_back(idFor(order % threads, order / threads));
    for (std::size_t position = 0; position < stored.size(); ++position)
        EXPECT_EQ(stored[position].id, expected[position]) << "position " << position;
}

TEST(StorageServiceStress, ThreeThreadsChangingBothListsLoseNothing) {
    foundation::testing::ScopedDataDirectory dataDirectory;
    foundation::ScopedConsoleCapture console;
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
    // Thread 2: the health store's queue, merging deliveries of one sample each.
    std::set<std::string> oxygenLeftOut;
    std::set<std::string> heartRatesLeftOut;
    std::thread healthStore([&] {
        for (int i = 0; i < recordsPerThread; ++i) {
            if (!store->records<OxygenSaturation>()
                     .takeHealthDelivery(dateFor(2, i), {{idFor(2, i), dateFor(2, i), 90, "none"}})
                     .merged)
                oxygenLeftOut.insert(idFor(2, i));
            if (!store->records<HeartRate>()
                     .takeHealthDelivery(dateFor(2, i), {{idFor(2, i), dateFor(2, i), 70}})
                     .merged)
                heartRatesLeftOut.insert(idFor(2, i));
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
    expectTheTwentyNewest(*oxygen, oxygenLeftOut);
    expectTheTwentyNewest(*heartRates, heartRatesLeftOut);
}

} // namespace
} // namespace watch
