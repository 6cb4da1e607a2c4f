/*
 * Tests the host clock on its own and with a pinned value, including setting and reading it from
 * different threads at once.
 */
#include "media/HostClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

class HostClockTest : public testing::Test {
protected:
    // The override is process-wide, so each test releases it to keep a pinned time from reaching
    // later tests.
    void TearDown() override { media::setHostTimeOverride(std::nullopt); }
};

TEST_F(HostClockTest, RunsForwardOnItsOwn) {
    const double first = media::hostTime();
    const double second = media::hostTime();
    EXPECT_GT(first, 0.0);
    EXPECT_GE(second, first);
}

TEST_F(HostClockTest, AnOverridePinsItUntilReleased) {
    media::setHostTimeOverride(12.5);
    EXPECT_EQ(media::hostTime(), 12.5);
    EXPECT_EQ(media::hostTime(), 12.5);
    media::setHostTimeOverride(std::nullopt);
    // Once released, the reading comes from the monotonic clock again, which is not expected to
    // read exactly 12.5.
    EXPECT_NE(media::hostTime(), 12.5);
}

TEST_F(HostClockTest, ReadersAndTheSetterMayRunOnDifferentThreads) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    std::atomic<int> badReads{0};
    for (int k = 0; k < 3; ++k) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                if (!std::isfinite(media::hostTime())) {
                    ++badReads;
                }
            }
        });
    }
    for (int k = 0; k < 1000; ++k) {
        // Even k pins 100 + k and odd k releases. A reader that got the not-a-number marker back
        // as a time would count a bad read.
        media::setHostTimeOverride(k % 2 == 0 ? std::optional<double>(100.0 + k) : std::nullopt);
    }
    stop = true;
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(badReads.load(), 0);
}

} // namespace
