#include "PulseDetectorRecalculated.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr float armingLevel = -0.2f;
constexpr float valleyLevel = -0.4f;
constexpr float sameValleyTolerance = 0.001f;
// Fixed, whatever the configuration says.
constexpr float shortestInterval = static_cast<float>(detector::shortestPeriod);
constexpr float longestInterval = static_cast<float>(detector::longestPeriod);

std::size_t capacityOf(std::int64_t configured) {
    return configured > 0 ? static_cast<std::size_t>(configured) : 0;
}

} // namespace

PulseDetectorRecalculatedProtocol::~PulseDetectorRecalculatedProtocol() = default;

PulseDetectorRecalculated::PulseDetectorRecalculated(PulseDetectorConfig config)
    : config_(std::move(config)) {}

void PulseDetectorRecalculated::appendTrimmed(std::vector<float>& window, float value, std::size_t capacity) {
    window.push_back(value);
    if (window.size() > capacity) {
        window.erase(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(window.size() - capacity));
    }
}

void PulseDetectorRecalculated::analyzeHeartRatesValue(double newVal, double atTime) {
    const std::size_t windowSize = capacityOf(config_.averageSize);
    appendTrimmed(upVals_, static_cast<float>(newVal), windowSize);
    appendTrimmed(downVals_, static_cast<float>(atTime), windowSize);
    if (windowSize == 0 || upVals_.size() != windowSize || downVals_.size() != windowSize) {
        return;
    }

    // Scale so that the smallest sample maps to -1 and the largest to 1. Like a sequence's max()
    // and min(), a sample that is not a number is passed over unless it comes first.
    float max = upVals_.front();
    float min = upVals_.front();
    for (const float value : upVals_) {
        if (max < value) {
            max = value;
        }
        if (value < min) {
            min = value;
        }
    }
    scaled_.assign(windowSize, 0.0f);
    if (max != min) {
        const float range = max - min;
        const float scale = 2.0f / range;
        const float offset = -((min + min) / range + 1.0f);
        for (std::size_t i = 0; i < windowSize; ++i) {
            scaled_[i] = upVals_[i] * scale + offset;
        }
    }
    findValley();
}

void PulseDetectorRecalculated::findValley() {
    const std::size_t n = scaled_.size();
    bool armed = false;
    std::size_t i = 0;
    while (i < n) {
        if (!armed) {
            armed = scaled_[i] > armingLevel;
            ++i;
            continue;
        }
        if (!(scaled_[i] < valleyLevel)) {
            ++i;
            continue;
        }
        // A run below the valley level; a value that is not a number ends it too.
        const std::size_t runStart = i;
        std::size_t runEnd = runStart + 1;
        while (runEnd < n && scaled_[runEnd] < valleyLevel) {
            ++runEnd;
        }
        if (runEnd == n) {
            return; // the run may go on past the window: not a valley yet
        }
        std::size_t lowest = runStart;
        for (std::size_t k = runStart + 1; k < runEnd; ++k) {
            if (scaled_[k] < scaled_[lowest]) {
                lowest = k;
            }
        }
        const float valleyTime = downVals_[lowest];
        // A valley still in view from an earlier window has the last stored time; pass it over.
        // So is one whose time is not a number: once stored, no later valley could count as newer.
        if (!std::isnan(valleyTime) &&
            (periodTimes_.empty() || valleyTime - periodTimes_.back() > sameValleyTolerance)) {
            appendTrimmed(periodTimes_, valleyTime, capacityOf(config_.maxPeriodsToStore));
            return;
        }
        armed = false;
        i = runEnd + 1;
    }
}

float PulseDetectorRecalculated::getAveragePulseInterval() {
    intervals_.clear();
    for (std::size_t k = 1; k < periodTimes_.size(); ++k) {
        const float interval = periodTimes_[k] - periodTimes_[k - 1];
        if (interval > shortestInterval && interval < longestInterval) {
            intervals_.push_back(interval);
        }
    }
    if (intervals_.empty()) {
        return static_cast<float>(config_.invalidPulsePeriod);
    }
    std::sort(intervals_.begin(), intervals_.end());
    const std::size_t middle = intervals_.size() / 2;
    if (intervals_.size() % 2 == 1) {
        return intervals_[middle];
    }
    return (intervals_[middle - 1] + intervals_[middle]) * 0.5f;
}

void PulseDetectorRecalculated::reset() {
    upVals_.clear();
    downVals_.clear();
    periodTimes_.clear();
}

} // namespace engine
