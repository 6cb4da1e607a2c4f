/*
 * Checks NotificationCenter. A post calls only the observers added under the posted name, in the
 * order they were added, on the thread that posts. Removing an observer during a delivery, either
 * itself or another one, stops it from being called from then on.
 */
#include "foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <thread>

namespace foundation {
namespace {

TEST(NotificationCenterTest, DeliversMatchingNamesInOrderOnThePostingThread) {
    NotificationCenter center;
    std::vector<std::string> calls;
    std::thread::id deliveredOn;
    center.addObserver("a", [&](const Notification& n) {
        calls.push_back("first " + n.name);
        deliveredOn = std::this_thread::get_id();
    });
    center.addObserver("b", [&](const Notification&) { calls.push_back("other"); });
    center.addObserver("a", [&](const Notification& n) { calls.push_back("second " + n.name); });

    // Posting from a second thread and then joining it lets the id recorded inside the callback be
    // compared with that thread's id. The join also makes calls and deliveredOn visible to this
    // thread.
    std::thread poster([&] { center.post("a"); });
    const auto posterId = poster.get_id();
    poster.join();
    EXPECT_EQ(calls, (std::vector<std::string>{"first a", "second a"}));
    EXPECT_EQ(deliveredOn, posterId);
}

TEST(NotificationCenterTest, RemovedObserversAreNotCalledEvenWhenRemovedDuringDelivery) {
    NotificationCenter center;
    int selfRemoving = 0;
    int removedByOther = 0;
    NotificationCenter::ObserverId self = 0;
    NotificationCenter::ObserverId victim = 0;
    // self and victim are captured by reference, so the callback sees the ids assigned after it
    // was added. victim was added after self, so it is removed here before its turn in the same
    // post, and the second post then finds neither observer.
    self = center.addObserver("n", [&](const Notification&) {
        ++selfRemoving;
        center.removeObserver(self);
        center.removeObserver(victim);
    });
    victim = center.addObserver("n", [&](const Notification&) { ++removedByOther; });
    center.post("n");
    center.post("n");
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(removedByOther, 0);
}

} // namespace
} // namespace foundation
