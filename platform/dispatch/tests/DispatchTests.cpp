/*
 * Tests of the dispatch queues. Main-queue tasks wait until the test runs them with runUntilIdle
 * or drain, and they run in the order they were queued. A serial queue runs its tasks one at a
 * time, in order, on a thread other than the main one. drain waits for global, serial and main
 * work, including whatever each task queues onward. isMainThread is true only on the thread that
 * runs the tests.
 */
#include "dispatch/Dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace dispatch {
namespace {

TEST(MainQueueTest, RunsTasksInOrderOnTheMainThreadIncludingTasksTheyQueue) {
    std::vector<int> order;
    mainQueue().async([&] {
        order.push_back(1);
        mainQueue().async([&] { order.push_back(3); });
    });
    mainQueue().async([&] {
        order.push_back(2);
        EXPECT_TRUE(isMainThread());
    });
    // The count includes the task queued from inside the first one: 1 and 2 were queued up front
    // and 3 during task 1, so 3 runs last and three tasks run.
    EXPECT_EQ(mainQueue().runUntilIdle(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(mainQueue().isIdle());
}

TEST(SerialQueueTest, RunsOneAtATimeInOrderOffTheMainThread) {
    SerialQueue queue("test.serial");
    std::vector<int> order; // touched only on the queue, so no lock is needed
    std::atomic<bool> sawMainThread{false};
    for (int i = 0; i < 200; ++i) {
        queue.async([&, i] {
            order.push_back(i);
            if (isMainThread())
                sawMainThread = true;
        });
    }
    // An empty sync returns only after the 200 queued tasks ahead of it have run, so order is
    // complete when it is read here.
    queue.sync([] {});
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(sawMainThread);
}

TEST(SerialQueueTest, SyncFromItsOwnThreadRunsAtOnce) {
    SerialQueue queue("test.reentrant");
    int value = 0;
    // The inner sync is made from a task already running on the queue, so it must run at once;
    // waiting for its turn would wait on itself.
    queue.sync([&] { queue.sync([&] { value = 7; }); });
    EXPECT_EQ(value, 7);
}

TEST(SerialQueueTest, DestroyingRunsWhatIsStillQueued) {
    std::atomic<int> ran{0};
    {
        // Leaving the block destroys the queue, which runs all 50 still-queued tasks before it is
        // gone, so ran is 50 right after.
        SerialQueue queue("test.teardown");
        for (int i = 0; i < 50; ++i)
            queue.async([&] { ++ran; });
    }
    EXPECT_EQ(ran, 50);
}

TEST(DrainTest, WaitsForBackgroundWorkAndWhatItSendsBackToTheMainQueue) {
    SerialQueue session("test.session");
    std::vector<std::string> events; // written on the main thread only
    std::atomic<int> backgroundSteps{0};
    globalQueue().async([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++backgroundSteps;
        session.async([&] {
            ++backgroundSteps;
            mainQueue().async([&] {
                events.push_back("main after session");
                globalQueue(QoS::utility).async([&] {
                    ++backgroundSteps;
                    mainQueue().async([&] { events.push_back("main after utility"); });
                });
            });
        });
    });
    // drain follows the whole chain of global, session, main, utility and main again: three
    // background steps and two main events.
    drain();
    EXPECT_EQ(backgroundSteps, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"main after session", "main after utility"}));
    EXPECT_TRUE(mainQueue().isIdle());
}

TEST(DispatchTest, OnlyTheFirstThreadIsMain) {
    EXPECT_TRUE(isMainThread());
    std::atomic<bool> other{true};
    // A plain std::thread is not the main thread either.
    std::thread([&] { other = isMainThread(); }).join();
    EXPECT_FALSE(other);
    std::atomic<bool> global{true};
    globalQueue(QoS::userInitiated).async([&] { global = isMainThread(); });
    drain();
    EXPECT_FALSE(global);
}

} // namespace
} // namespace dispatch
