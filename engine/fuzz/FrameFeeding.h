#pragma once

// What the frame harnesses share: frames handed through both frame paths of the framework and on
// to both pulse detectors, as the programs hand them.
#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

#include "media/SampleBuffer.h"

#include <memory>

namespace enginefuzz {

// The framework's shared frame service and detectors, reset when made: an input starts from
// nothing that an earlier one left.
class FrameFeeder {
public:
    FrameFeeder()
        : service_(engine::PrivateFramework::shared().imageProcessingService())
        , detector_(engine::PrivateFramework::shared().pulseDetector())
        , recalculated_(engine::PrivateFramework::shared().pulseDetectorRecalculated()) {
        service_->resetFilter();
        detector_->reset();
        recalculated_->reset();
    }

    // Both paths, each result to its detector, and both detectors asked for their averages.
    void feed(const media::SampleBuffer& sample) {
        if (const auto hue = service_->processFrames(sample))
            detector_->addNewValue(hue->filteredValue(), hue->time());
        if (const auto red = service_->processFramesRecalculated(sample))
            recalculated_->analyzeHeartRatesValue(red->filteredValue(), red->time());
        (void)detector_->getAverage();
        (void)recalculated_->getAveragePulseInterval();
    }

private:
    std::shared_ptr<engine::ImageProcessingServiceProtocol> service_;
    std::shared_ptr<engine::PulseDetectorProtocol> detector_;
    std::shared_ptr<engine::PulseDetectorRecalculatedProtocol> recalculated_;
};

} // namespace enginefuzz
