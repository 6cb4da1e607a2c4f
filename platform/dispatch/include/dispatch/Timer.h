#pragma once

#include "dispatch/Dispatch.h"

#include <chrono>
#include <memory>

namespace dispatch {

// A one-shot timer: schedule() runs the task on a queue once the delay has passed (in steady
// time, whatever a pinned clock says). Scheduling again replaces what was pending. cancel()
// and the destructor stop a pending task and wait for one already running, so the task may
// use its owner freely until the owner's destructor has cancelled the timer. A pending timer
// is not work that drain() waits for; the task it queues when it fires is.
class Timer {
public:
    explicit Timer(Queue& queue);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void schedule(std::chrono::milliseconds delay, Task task);
    void cancel();
    bool isScheduled() const;

    struct State;

private:
    Queue& queue_;
    std::shared_ptr<State> state_;
};

} // namespace dispatch
