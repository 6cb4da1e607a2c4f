#pragma once

#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

#include "media/PixelBuffer.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace engine_demo {

// What the caller knows after one frame.
struct Reading {
    std::size_t frame = 0;        // frames handed in so far
    std::optional<bool> hueValid; // nothing when the frame gave no result on that path
    std::optional<bool> redValid;
    float period = -1.0f;             // seconds, from the band-passed hue; -1 when not known yet
    float recalculatedPeriod = -1.0f; // seconds, from the mean red; -1 when not known yet
};

// Beats per minute for a period in seconds; 0 when the period is not known.
double beatsPerMinute(float period);

// Feeds frames of one clip through the framework's shared services in real time, as the phone
// app does during a measurement. The services are reset at the start, since the facade shares
// them with every other caller in the process.
class MeasurementRun {
public:
    explicit MeasurementRun(double framesPerSecond);

    Reading addFrame(std::shared_ptr<media::PixelBuffer> frame);

private:
    double framesPerSecond_;
    double startTime_; // host media clock at the start, in seconds
    std::size_t frames_ = 0;
    std::shared_ptr<engine::ImageProcessingServiceProtocol> imageProcessing_;
    std::shared_ptr<engine::PulseDetectorProtocol> pulseDetector_;
    std::shared_ptr<engine::PulseDetectorRecalculatedProtocol> pulseDetectorRecalculated_;
};

} // namespace engine_demo
