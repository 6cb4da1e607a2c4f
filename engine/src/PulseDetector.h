#pragma once

#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

#include <array>

namespace engine {

// Measures pulse periods in a signal centred on zero: a period closes each time the signal,
// after dipping below half the mean recent dip, rises above half the mean recent peak again.
// Answers the mean of the periods that closed within the last 10 seconds of the host media clock.
//
// A new detector's rings hold zeros, which count until the first reset(); reset() fills them with
// the empty marker instead.
class PulseDetector final : public PulseDetectorProtocol {
public:
    static constexpr int ringSize = 20;
    static constexpr double emptySlot = -100.0;

    void addNewValue(double newVal, double atTime) override;
    float getAverage() override;
    void reset() override;

    bool wasDown() const { return wasDown_; }
    double periodStart() const { return periodStart_; }
    const std::array<double, ringSize>& upVals() const { return upVals_; }
    const std::array<double, ringSize>& periods() const { return periods_; }
    float freq() const { return freq_; }

private:
    std::array<double, ringSize> upVals_{};
    std::array<double, ringSize> downVals_{}; // magnitudes of the negative samples
    int upValIndex_ = 0;
    int downValIndex_ = 0;
    std::array<double, ringSize> periods_{};
    std::array<double, ringSize> periodTimes_{}; // when the period in the same slot closed
    int periodIndex_ = 0;
    float freq_ = 0.0f;
    bool wasDown_ = false;
    double periodStart_ = 0.0;
};

} // namespace engine
