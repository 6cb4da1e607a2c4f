#include "MeasurementRun.h"

#include "media/HostClock.h"
#include "media/SampleBuffer.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

namespace engine_demo {

namespace {
constexpr std::int32_t nanosecondsPerSecond = 1'000'000'000;
} // namespace

double beatsPerMinute(float period) {
    return period > 0.0f ? 60.0 / static_cast<double>(period) : 0.0;
}

MeasurementRun::MeasurementRun(double framesPerSecond)
    : framesPerSecond_(framesPerSecond)
    , startTime_(media::hostTime())
    , imageProcessing_(engine::PrivateFramework::shared().imageProcessingService())
    , pulseDetector_(engine::PrivateFramework::shared().pulseDetector())
    , pulseDetectorRecalculated_(engine::PrivateFramework::shared().pulseDetectorRecalculated()) {
    imageProcessing_->resetFilter();
    pulseDetector_->reset();
    pulseDetectorRecalculated_->reset();
}

Reading MeasurementRun::addFrame(std::shared_ptr<media::PixelBuffer> frame) {
    // Frames are stamped on the host media clock from the start of the run, at the clip's rate,
    // and handed in no earlier than a camera would deliver them: the pulse detector averages the
    // periods of the last 10 seconds of that clock, which only means something in real time.
    const double offset = static_cast<double>(frames_) / framesPerSecond_;
    const double wait = startTime_ + offset - media::hostTime();
    if (wait > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    const media::MediaTime stamp{std::llround((startTime_ + offset) * nanosecondsPerSecond),
                                 nanosecondsPerSecond};
    const media::SampleBuffer sample(std::move(frame), stamp);
    ++frames_;

    Reading reading;
    reading.frame = frames_;
    if (const auto hue = imageProcessing_->processFrames(sample)) {
        reading.hueValid = hue->isValid();
        pulseDetector_->addNewValue(hue->filteredValue(), hue->time());
    }
    if (const auto red = imageProcessing_->processFramesRecalculated(sample)) {
        reading.redValid = red->isValid();
        // This detector keeps its times in single precision and needs only their differences, so
        // it gets them from the start of the run, where single precision is still fine-grained.
        pulseDetectorRecalculated_->analyzeHeartRatesValue(red->filteredValue(), red->time() - startTime_);
    }
    reading.period = pulseDetector_->getAverage();
    reading.recalculatedPeriod = pulseDetectorRecalculated_->getAveragePulseInterval();
    return reading;
}

} // namespace engine_demo
