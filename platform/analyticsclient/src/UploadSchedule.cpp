/*
 * Decides when queued events upload by comparing foundation::Date times with the time of the last
 * upload, and arms a one-shot dispatch timer for what is left of the interval.
 */
#include "UploadSchedule.h"

#include <algorithm>
#include <cmath>

namespace analyticsclient::detail {

// A batch size of 0 becomes 1, so batchFull is true as soon as one event is queued.
UploadSchedule::UploadSchedule(std::size_t batchSize, int intervalMillis, foundation::Date now)
    : batchSize_(std::max<std::size_t>(batchSize, 1))
    , intervalMillis_(intervalMillis)
    , lastUpload_(now)
    , timer_(dispatch::globalQueue(dispatch::QoS::utility)) {}

bool UploadSchedule::due(foundation::Date now, bool queueEmpty) {
    if (intervalMillis_ <= 0)
        return false;
    if (now < lastUpload_) {
        lastUpload_ = now;
        return false;
    }
    // An elapsed time exactly equal to the interval is due; only a shorter one waits.
    if (now.timeIntervalSince(lastUpload_) * 1000.0 < intervalMillis_)
        return false;
    if (queueEmpty) {
        lastUpload_ = now;
        return false;
    }
    return true;
}

void UploadSchedule::startTimer(foundation::Date now, bool queueEmpty, std::function<void()> fire) {
    if (intervalMillis_ <= 0 || queueEmpty || timer_.isScheduled())
        return;
    // What is left of the interval by the process clock; a whole interval when the clock is
    // pinned or went back.
    const double elapsed = now < lastUpload_ ? 0 : now.timeIntervalSince(lastUpload_) * 1000.0;
    // Example: with a 30000 ms interval and 29999.4 ms elapsed, 0.6 is left and is raised to 1 ms;
    // ceil turns 0.6 into a whole millisecond.
    const double left = std::max(1.0, intervalMillis_ - elapsed);
    timer_.schedule(std::chrono::milliseconds(static_cast<std::int64_t>(std::ceil(left))), std::move(fire));
}

} // namespace analyticsclient::detail
