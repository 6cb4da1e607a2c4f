#pragma once

#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

#include <cstdint>
#include <vector>

namespace engine {

// The detector's settings as the facade builds it. Only the valley capacity, the window length
// and the invalid answer are read from a configuration; the interval bounds are fixed and equal
// to the facade's periods, and the last two settings are carried but never read.
namespace detector {
inline constexpr double longestPeriod = 1.2;
inline constexpr double shortestPeriod = 0.4;
inline constexpr std::int64_t periodsToStore = 20;
inline constexpr std::int64_t windowSize = 15;
inline constexpr double invalidPulsePeriod = -1.0;
inline constexpr double invalidEntry = -100.0;
inline constexpr std::int64_t periodForAveragePulse = 10;
} // namespace detector

struct PulseDetectorConfig {
    double maxPeriod = detector::longestPeriod;
    double minPeriod = detector::shortestPeriod;
    std::int64_t maxPeriodsToStore = detector::periodsToStore; // capacity of the valley list
    std::int64_t averageSize = detector::windowSize;           // length of the sample and time windows
    double invalidPulsePeriod = detector::invalidPulsePeriod;  // the answer when no interval qualifies
    double invalidEntry = detector::invalidEntry;
    std::int64_t periodForAveragePulse = detector::periodForAveragePulse;
};

// Finds pulse valleys in a sliding window of the latest samples, each window scaled to -1...1,
// and answers the median interval between consecutive valleys. Samples and times are kept in
// single precision, so only differences of modest times are exact.
class PulseDetectorRecalculated final : public PulseDetectorRecalculatedProtocol {
public:
    explicit PulseDetectorRecalculated(PulseDetectorConfig config);

    void analyzeHeartRatesValue(double newVal, double atTime) override;
    float getAveragePulseInterval() override;
    void reset() override;

    const PulseDetectorConfig& config() const { return config_; }
    // Times of the latest valleys, oldest first.
    const std::vector<float>& periodTimes() const { return periodTimes_; }

private:
    void appendTrimmed(std::vector<float>& window, float value, std::size_t capacity);
    // The first new valley of the scaled window, stored; at most one per call.
    void findValley();

    PulseDetectorConfig config_;
    std::vector<float> upVals_;   // the sample window, oldest first
    std::vector<float> downVals_; // the times of upVals_
    std::vector<float> periodTimes_;
    std::vector<float> scaled_;    // reused for every window
    std::vector<float> intervals_; // reused for every median
};

} // namespace engine
