/*
 * Tests of Timer on a serial queue. A scheduled task fires once on that queue after its delay.
 * Cancelling, scheduling again or destroying the timer drops the pending task, and cancel waits
 * for a task that is already running. The queue may be destroyed right after its timers.
 */
#include "dispatch/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

namespace dispatch {
namespace {

using namespace std::chrono_literals;

TEST(Timer, FiresOnceAfterItsDelayOnItsQueue) {
    SerialQueue queue("timer-test");
    Timer timer(queue);
    std::promise<bool> fired;
    const auto start = std::chrono::steady_clock::now();
    // isCurrent, called inside the task, tells whether the task ran on the timer's queue; the
    // promise carries that answer back to the test.
    timer.schedule(30ms, [&] { fired.set_value(queue.isCurrent()); });
    EXPECT_TRUE(timer.isScheduled());
    auto result = fired.get_future();
    ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(result.get());
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
    EXPECT_FALSE(timer.isScheduled());
}

TEST(Timer, CancelledOrReplacedTasksNeverRun) {
    SerialQueue queue("timer-test");
    std::atomic<int> cancelled{0};
    std::atomic<int> replaced{0};
    std::promise<void> last;
    {
        Timer timer(queue);
        timer.schedule(10ms, [&] { ++cancelled; });
        timer.cancel();
        // Each schedule replaces the pending task, so of the three only the 20 ms one fires.
        timer.schedule(10ms, [&] { ++replaced; });
        timer.schedule(20ms, [&] { last.set_value(); });
        ASSERT_EQ(last.get_future().wait_for(5s), std::future_status::ready);
        Timer destroyed(queue);
        // destroyed leaves the scope before its 10 ms pass, so its task must never run.
        destroyed.schedule(10ms, [&] { ++cancelled; });
    }
    // Waiting past every delay and then syncing on the queue lets any task that wrongly ran show
    // in the counters.
    std::this_thread::sleep_for(50ms);
    queue.sync([] {});
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(replaced, 0);
}

// The queue need only outlive its timers: a firing that comes due after both are gone, or one
// being handed over while the owner tears them down, must not touch the queue.
TEST(Timer, TheQueueMayGoRightAfterItsTimers) {
    for (int round = 0; round < 50; ++round) {
        auto queue = std::make_unique<SerialQueue>("timer-test");
        std::promise<void> fired;
        {
            Timer firing(*queue);
            firing.schedule(0ms, [&] { fired.set_value(); });
            ASSERT_EQ(fired.get_future().wait_for(5s), std::future_status::ready);
            Timer cancelled(*queue);
            cancelled.schedule(1ms, [] {});
        }
        // The cancelled 1 ms firing may still be pending when the queue goes; fifty rounds give
        // the race many chances.
        queue.reset();
    }
    std::this_thread::sleep_for(20ms); // the cancelled firings come due now
}

TEST(Timer, CancelWaitsForARunningTask) {
    SerialQueue queue("timer-test");
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    Timer timer(queue);
    timer.schedule(1ms, [&] {
        started = true;
        std::this_thread::sleep_for(50ms);
        finished = true;
    });
    // Spinning until the task has started makes cancel meet it mid-run.
    while (!started)
        std::this_thread::yield();
    timer.cancel();
    // finished being true shows that cancel blocked through the task's 50 ms sleep.
    EXPECT_TRUE(finished) << "the owner may go once cancel() returns";
}

} // namespace
} // namespace dispatch
