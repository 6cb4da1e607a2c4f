/*
 * Sets up a shared fixture for screen tests. Each test runs on top of the analytics fixture with
 * an en_US locale in UTC and the storyboard registered. Both data sources are emptied and their
 * change flags cleared, complication reloads are tied to store changes, and the complication
 * server, main queue, sent events and navigation record are cleared. TearDown puts back the
 * navigation, sources, locale and time zone before the base teardown. The helpers return the
 * shared store and navigation, the front screen as a chosen type, generated oxygen readings and
 * the label texts of table rows, while the clock member pins the current time for the whole test.
 */
#pragma once

#include "AnalyticsFixture.h"

#include "watch/app/ComplicationReloads.h"
#include "watch/app/Storyboard.h"

#include "watch/core/StorageService.h"
#include "watch/core/WatchValueStore.h"

#include "clockkit/CLKComplicationServer.h"
#include "foundation/Calendar.h"
#include "foundation/Clock.h"
#include "foundation/DateFormatter.h"
#include "foundation/UserDefaults.h"
#include "watchkit/WKInterfaceNavigation.h"
#include "watchkit/WKInterfaceObject.h"
#include "watchkit/WKInterfaceTable.h"

#include <memory>
#include <string>
#include <vector>

namespace watch::testing {

// 2026-12-16 08:05 UTC.
inline const foundation::Date morning = foundation::Date::fromTimeIntervalSince1970(1797408300.0);

// The watch interface registered on the process-wide store, a pinned clock and the user's
// locale pinned to en_US in UTC, no screen registered with the store and no list changed.
class ScreensTest : public AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        foundation::setCurrentLocaleIdentifier("en_US");
        foundation::Calendar::setCurrentTimeZone("UTC");
        registerStoryboard();
        store().setOxygenSaturationDataSource({});
        store().setHeartRateDataSource({});
        // The flags are cleared only after the sources are emptied, so a test sees only the
        // changes it makes itself.
        store().records<OxygenSaturation>().setChanged(false);
        store().records<HeartRate>().setChanged(false);
        reloadComplicationsOnSharedStoreChanges();
        clockkit::CLKComplicationServer::shared().reset();
        // Work queued by the setup runs now, and the events and navigation lines it produced are
        // then taken and thrown away, so every test's first look at them starts empty.
        dispatch::drain();
        sentEvents();
        navigation().takeRecord();
    }
    void TearDown() override {
        // The queue is drained before the sources, locale and time zone are put back, so work a
        // test left queued still runs under the test's settings.
        navigation().reset();
        dispatch::drain();
        store().setOxygenSaturationDataSource({});
        store().setHeartRateDataSource({});
        // Passing nullopt drops the overrides made in SetUp, so the next test does not inherit
        // them.
        foundation::setCurrentLocaleIdentifier(std::nullopt);
        foundation::Calendar::setCurrentTimeZone(std::nullopt);
        AnalyticsTest::TearDown();
    }

    static StorageService& store() { return StorageService::shared(); }
    static watchkit::WKInterfaceNavigation& navigation() { return watchkit::WKInterfaceNavigation::shared(); }

    template <class Screen> static std::shared_ptr<Screen> front() {
        // Gives null when the screen in front is not a Screen, because the cast fails.
        return std::dynamic_pointer_cast<Screen>(navigation().front());
    }

    // Oxygen readings an hour apart, the first the newest, all "normal".
    static std::vector<OxygenSaturation> oxygenReadings(std::size_t count, std::uint16_t value = 97) {
        std::vector<OxygenSaturation> list;
        // For example, a count of 3 gives ids oxygen-0, oxygen-1 and oxygen-2, dated morning, an
        // hour before and two hours before; a count of 0 gives an empty list.
        for (std::size_t i = 0; i < count; ++i)
            list.push_back({"oxygen-" + std::to_string(i),
                            morning.addingTimeInterval(-3600.0 * static_cast<double>(i)), value, "normal"});
        return list;
    }

    // The texts of each row's labels, "value | date".
    static std::vector<std::string> rowTexts(const watchkit::WKInterfaceTable& table) {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < table.numberOfRows(); ++i) {
            std::string text;
            // A row with no controller still adds an empty string, so index i of the result always
            // matches row i; objects that are not labels are skipped, so labels "a" and "b" give
            // "a | b".
            if (auto row = table.rowControllerAtIndex(i))
                for (const auto& object : row->interfaceObjects())
                    if (auto label = std::dynamic_pointer_cast<watchkit::WKInterfaceLabel>(object))
                        text += (text.empty() ? "" : " | ") + label->text();
            texts.push_back(text);
        }
        return texts;
    }

    // As a member it is built before SetUp runs and lives until the fixture is destroyed, so the
    // pinned time covers setup, test and teardown.
    foundation::ScopedClock clock{morning};
};

} // namespace watch::testing
