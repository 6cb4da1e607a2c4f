#include "media/HostClock.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <limits>

namespace media {

namespace {
// Not a number means "no override"; one atomic keeps readers and the setter race-free.
std::atomic<double> hostTimeOverride{std::numeric_limits<double>::quiet_NaN()};
} // namespace

double hostTime() {
    const double pinned = hostTimeOverride.load(std::memory_order_relaxed);
    if (!std::isnan(pinned)) {
        return pinned;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void setHostTimeOverride(std::optional<double> seconds) {
    hostTimeOverride.store(seconds.value_or(std::numeric_limits<double>::quiet_NaN()),
                           std::memory_order_relaxed);
}

} // namespace media
