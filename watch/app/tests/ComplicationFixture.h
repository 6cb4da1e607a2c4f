#pragma once

#include "watch/core/WatchValueStore.h"

#include "foundation/Bundle.h"
#include "foundation/Calendar.h"
#include "foundation/Clock.h"
#include "foundation/Console.h"
#include "foundation/ISO8601.h"
#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace watch::testing {

inline foundation::Date date(const std::string& text) {
    auto parsed = foundation::dateFromISO8601(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(foundation::Date());
}

inline OxygenSaturation oxygen(std::uint16_t value, const std::string& when) {
    return {"O-" + when, date(when), value, "normal"};
}

inline HeartRate heartRate(std::uint16_t value, const std::string& when) {
    return {"H-" + when, date(when), value};
}

// A fresh store, the clock at 2026-12-16 12:00 UTC, the current calendar in UTC, the console
// captured, and the extension's own resource folder as the main bundle: its pictures and
// colours, and no string table, so every text shows its key.
class ComplicationTest : public ::testing::Test {
protected:
    ComplicationTest() { foundation::Bundle::setMain(foundation::Bundle(WATCH_RESOURCES_DIR)); }

    foundation::testing::ScopedDataDirectory dataDirectory;
    foundation::ScopedClock clock{date("2026-12-16T12:00:00Z")};
    foundation::ScopedTimeZone zone{"UTC"};
    foundation::ScopedConsoleCapture console;
};

} // namespace watch::testing
