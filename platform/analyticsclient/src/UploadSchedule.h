#pragma once

#include "dispatch/Timer.h"
#include "foundation/Date.h"

#include <cstddef>
#include <functional>

namespace analyticsclient::detail {

// When queued events go: as soon as a batch is full, and once the upload interval has run out
// since the last upload. The interval is judged by foundation::Date::now() (so a pinned clock
// drives it in tests) on every call of the client and by a timer of the dispatch layer started
// when events are queued, so a lone event goes out one interval later while the program runs.
//
// Not thread-safe: the client calls it under its lock; the timer's task takes that lock.
class UploadSchedule {
public:
    // An interval of 0 or less means no timed uploads.
    UploadSchedule(std::size_t batchSize, int intervalMillis, foundation::Date now);

    bool batchFull(std::size_t queued) const { return queued >= batchSize_; }

    // Whether the queue is due to go at now. An interval that ran out with nothing queued just
    // starts again; a clock set back (by hand, or a pinned clock moved back) starts it again
    // from the new time rather than holding uploads back for as long as it went back.
    bool due(foundation::Date now, bool queueEmpty);
    // An upload happened at now: the next interval starts.
    void uploaded(foundation::Date now) { lastUpload_ = now; }

    // Starts the timer for what is left of the interval, unless nothing is queued or it is
    // already running.
    void startTimer(foundation::Date now, bool queueEmpty, std::function<void()> fire);
    // Stops the timer and waits for a run in progress; call before the client goes.
    void stopTimer() { timer_.cancel(); }

private:
    std::size_t batchSize_;
    int intervalMillis_;
    foundation::Date lastUpload_;
    dispatch::Timer timer_;
};

} // namespace analyticsclient::detail
