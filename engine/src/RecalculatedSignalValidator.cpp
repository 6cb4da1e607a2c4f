/*
 * Tracks across frames whether a usable signal is present. Each validate() answer depends on the
 * acquired flag and on the run of invalid frames that earlier calls left behind.
 */
#include "RecalculatedSignalValidator.h"

namespace engine {

namespace {
constexpr float minimumSaturation = 0.65f;
constexpr float acquiringBrightness = 0.65f;
constexpr float holdingBrightness = 0.55f;
constexpr int invalidFramesToDrop = 5;
} // namespace

bool RecalculatedSignalValidator::validate(float saturation, float brightness) {
    if (isSignalAcquired_) {
        // While the signal is held, only the brightness bound relaxes; saturation must still
        // exceed 0.65.
        if (saturation > minimumSaturation && brightness > holdingBrightness) {
            consecutiveInvalidFrames_ = 0;
            return true;
        }
        ++consecutiveInvalidFrames_;
        // For example, four failing frames keep the signal held but each returns false; the fifth
        // drops it and clears the count.
        if (consecutiveInvalidFrames_ >= invalidFramesToDrop) {
            isSignalAcquired_ = false;
            consecutiveInvalidFrames_ = 0;
        }
        return false;
    }
    if (saturation > minimumSaturation && brightness > acquiringBrightness) {
        isSignalAcquired_ = true;
        consecutiveInvalidFrames_ = 0;
        return true;
    }
    return false;
}

void RecalculatedSignalValidator::reset() {
    isSignalAcquired_ = false;
    consecutiveInvalidFrames_ = 0;
}

} // namespace engine
