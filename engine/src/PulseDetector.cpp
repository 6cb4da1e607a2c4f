#include "PulseDetector.h"

#include "media/HostClock.h"

namespace engine {

namespace {

constexpr double minimumPeriod = 0.1;
constexpr double maximumPeriod = 1.5;
constexpr double averagingWindow = 10.0;
constexpr int minimumPeriodsForAverage = 3;

int nextSlot(int index) {
    return index + 1 < PulseDetector::ringSize ? index + 1 : 0;
}

// The mean of the slots that are not empty; 0 / 0 (not a number) when all are.
double meanOfFilledSlots(const std::array<double, PulseDetector::ringSize>& ring) {
    double sum = 0.0;
    int count = 0;
    for (const double value : ring) {
        if (value != PulseDetector::emptySlot) {
            sum += value;
            ++count;
        }
    }
    return sum / static_cast<double>(count);
}

} // namespace

PulseDetectorProtocol::~PulseDetectorProtocol() = default;

void PulseDetector::addNewValue(double newVal, double atTime) {
    if (newVal > 0) {
        upVals_[upValIndex_] = newVal;
        upValIndex_ = nextSlot(upValIndex_);
    }
    if (newVal < 0) {
        downVals_[downValIndex_] = -newVal;
        downValIndex_ = nextSlot(downValIndex_);
    }
    const double meanUp = meanOfFilledSlots(upVals_);
    const double meanDown = meanOfFilledSlots(downVals_);

    // Comparisons with a mean that is not a number are false: no arming, no crossing.
    if (newVal < -0.5 * meanDown) {
        wasDown_ = true;
    }
    if (newVal >= 0.5 * meanUp && wasDown_) {
        wasDown_ = false;
        const double period = atTime - periodStart_;
        if (period > minimumPeriod && period < maximumPeriod) {
            periods_[periodIndex_] = period;
            periodTimes_[periodIndex_] = atTime;
            periodIndex_ = nextSlot(periodIndex_);
        }
        // A time that is not a number measures no period, and neither does the next crossing,
        // which then starts from a finite time again: one period is lost, never a false one
        // spanning two beats.
        periodStart_ = atTime;
    }
}

float PulseDetector::getAverage() {
    const double now = media::hostTime();
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < ringSize; ++i) {
        if (periods_[i] != emptySlot && now - periodTimes_[i] < averagingWindow) {
            sum += periods_[i];
            ++count;
        }
    }
    if (count >= minimumPeriodsForAverage) {
        return static_cast<float>(sum / static_cast<double>(count));
    }
    return -1.0f;
}

void PulseDetector::reset() {
    // Period times, the armed flag and the period start stay: a crossing armed before the reset
    // still closes after it, measured from the last crossing before it.
    periods_.fill(emptySlot);
    upVals_.fill(emptySlot);
    downVals_.fill(emptySlot);
    freq_ = 0.5f;
    periodIndex_ = 0;
    downValIndex_ = 0;
    upValIndex_ = 0;
}

} // namespace engine
