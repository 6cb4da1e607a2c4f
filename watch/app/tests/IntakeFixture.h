/*
 * Shared set-up for the watch's health-sample intake tests: helpers that build oxygen and
 * heart-rate samples timed in minutes from the fixed instant `ten`, and a gtest fixture that
 * builds a new storage service over a new connectivity session before each test. SetUp resets the
 * process-wide health store, notification centre and complication server. It then drains the
 * dispatch queue so the store's start-up work finishes, and discards what the session, interface
 * objects and console recorded meanwhile, so each test sees only its own effects. The members are
 * constructed before SetUp runs, so the data directory, console capture and clock are already in
 * place when the store is made.
 */
#pragma once

#include "watch/app/NewTrackInterfaceController.h"
#include "watch/app/ValueNotifications.h"
#include "watch/core/StorageService.h"
#include "watch/core/WatchConnectivityService.h"
#include "watch/core/WatchValueStore.h"

#include "clockkit/CLKComplicationServer.h"
#include "dispatch/Dispatch.h"
#include "foundation/Clock.h"
#include "foundation/Console.h"
#include "foundation/UserDefaults.h"
#include "foundation/testing/ScopedDataDirectory.h"
#include "healthkit/HKHealthStore.h"
#include "usernotifications/UNUserNotificationCenter.h"
#include "watchconnectivity/WCSession.h"
#include "watchkit/WKInterfaceObject.h"

#include <gtest/gtest.h>

namespace watch::testing {

// 2026-12-16 10:00 UTC.
inline const foundation::Date ten = foundation::Date::fromTimeIntervalSince1970(1797415200);

// Minutes become seconds, so at(30) is 1800 seconds after `ten`; negative or fractional minutes
// work the same way.
inline foundation::Date at(double minutesAfterTen) {
    return ten.addingTimeInterval(minutesAfterTen * 60);
}

// The fraction goes into a percent-unit quantity, so 0.96 is later shown as 96 %. Each sample gets
// a new UUID that tests match against stored ids. Passing another device or nullopt gives a sample
// outside the local-device query predicate.
inline std::shared_ptr<const healthkit::HKQuantitySample>
oxygenSample(double fraction, double minutesAfterTen,
             std::optional<healthkit::HKDevice> device = healthkit::HKDevice::localDevice()) {
    return std::make_shared<healthkit::HKQuantitySample>(
        *healthkit::HKQuantityType::quantityTypeForIdentifier(
            healthkit::HKQuantityTypeIdentifierOxygenSaturation),
        healthkit::HKQuantity(healthkit::HKUnit::percentUnit(), fraction), foundation::UUID(),
        at(minutesAfterTen), std::move(device));
}

inline std::shared_ptr<const healthkit::HKQuantitySample> heartRateSample(double bpm,
                                                                          double minutesAfterTen) {
    // Each call makes a new UUID; bpm may be fractional and is rounded when the intake stores it.
    return std::make_shared<healthkit::HKQuantitySample>(
        *healthkit::HKQuantityType::quantityTypeForIdentifier(healthkit::HKQuantityTypeIdentifierHeartRate),
        healthkit::HKQuantity(*healthkit::HKUnit::unitFromString("count/min"), bpm), foundation::UUID(),
        at(minutesAfterTen));
}

// A fresh data directory, clock at 10:30, an empty health store and notification centre, and
// a record store on a link of its own.
class IntakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Connectivity has to be marked supported before the service is made over the session.
        watchconnectivity::WCSession::setSupported(true);
        // The singletons outlive a test, so earlier samples, notifications and reloads are cleared
        // here.
        healthkit::HKHealthStore::reset();
        center.reset();
        complications.reset();
        store = StorageService::make(WatchConnectivityService::make(session));
        // Runs the work queued by making the store now, before the recorded output is discarded
        // below.
        dispatch::drain();
        session.companion().takeReceived();
        watchkit::WKInterfaceObject::takeRecord();
        // Console lines written so far belong to set-up; consoleLines() skips this many.
        setUpLines = console.lines().size();
    }
    void TearDown() override {
        // Queued blocks run before the singletons are reset, so none of them reaches into the next
        // test.
        dispatch::drain();
        healthkit::HKHealthStore::reset();
        center.reset();
        complications.reset();
    }

    // Console lines since the set-up (which activates the session).
    std::vector<std::string> consoleLines() const {
        auto lines = console.lines();
        return {lines.begin() + static_cast<std::ptrdiff_t>(setUpLines), lines.end()};
    }

    foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }

    // The value notifications added so far (the reminder left out), by body.
    std::vector<std::string> valueNotificationBodies() {
        std::vector<std::string> bodies;
        // takeRecord empties the record, so a later call returns only newer events; events without
        // a request are skipped.
        for (const auto& event : center.takeRecord())
            if (event.request && event.request->identifier != notifications::reminderIdentifier)
                bodies.push_back(event.request->content.body);
        return bodies;
    }

    std::vector<std::string> storedOxygenIds() {
        std::vector<std::string> ids;
        // An absent list yields no ids, just like an empty one.
        for (const auto& record : loadWatchOxygenSaturations().value_or(std::vector<OxygenSaturation>{}))
            ids.push_back(record.id);
        return ids;
    }

    foundation::testing::ScopedDataDirectory dataDirectory;
    foundation::ScopedConsoleCapture console;
    std::size_t setUpLines = 0;
    // "Now" is at(30) throughout a test, so a sample at at(31) lies one minute in the future.
    foundation::ScopedClock clock{at(30)};
    usernotifications::UNUserNotificationCenter& center =
        usernotifications::UNUserNotificationCenter::currentNotificationCenter();
    clockkit::CLKComplicationServer& complications = clockkit::CLKComplicationServer::shared();
    watchconnectivity::WCSession session;
    std::shared_ptr<StorageService> store;
};

} // namespace watch::testing
