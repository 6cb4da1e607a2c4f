#pragma once

#include "QuillonAnalytics/AnalyticsManager.h"
#include "analyticsclient/ClientRecord.h"
#include "dispatch/Dispatch.h"
#include "foundation/testing/ScopedDataDirectory.h"
#include "watchkit/WKExtension.h"
#include "watchkit/WKInterfaceNavigation.h"
#include "watchkit/WKStoryboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace watch::testing {

// A fresh data directory, the analytics wrapper set up with one recorded client, and the
// extension active with an empty interface.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        analytics::AnalyticsManager::setup({{analytics::ProvidersConfigKeys::amplitudeApiKey, "test-key"}},
                                           {analytics::AnalyticsProviderType::amplitude});
        analyticsclient::setClientRecording(true);
        watchkit::WKExtension::shared().reset();
        watchkit::WKInterfaceNavigation::shared().reset();
        watchkit::WKExtension::shared().setApplicationState(watchkit::WKApplicationState::active);
    }
    void TearDown() override {
        dispatch::drain();
        analyticsclient::setClientRecording(false);
        // The clients close while their folder is still there.
        analytics::AnalyticsManager::setup({}, {});
        watchkit::WKInterfaceNavigation::shared().reset();
        watchkit::WKStoryboard::shared().reset();
        watchkit::WKExtension::shared().reset();
    }

    // The events tracked since the last call, as the client received them ("aw app opened {}").
    std::vector<std::string> sentEvents() {
        std::vector<std::string> events;
        for (auto& line : analyticsclient::takeClientRecord())
            if (line.starts_with("track "))
                events.push_back(line.substr(6));
        return events;
    }

    static void setState(watchkit::WKApplicationState state) {
        watchkit::WKExtension::shared().setApplicationState(state);
    }

    foundation::testing::ScopedDataDirectory data;
};

} // namespace watch::testing
