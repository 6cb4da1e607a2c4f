#pragma once

namespace engine {

// Signal presence with hysteresis: a signal is acquired above 0.65 saturation and brightness,
// then held while brightness stays above 0.55, and dropped at the fifth invalid frame in a row.
class RecalculatedSignalValidator {
public:
    bool validate(float saturation, float brightness);
    void reset();

    bool isSignalAcquired() const { return isSignalAcquired_; }
    int consecutiveInvalidFrames() const { return consecutiveInvalidFrames_; }

private:
    bool isSignalAcquired_ = false;
    int consecutiveInvalidFrames_ = 0;
};

} // namespace engine
