/*
 * A process-wide facade that builds the image, saturation and two pulse services once through
 * ServiceFactory and then hands them out. Each call for the image or saturation service makes a
 * new object built from the stored one. Both pulse detectors are handed out as the same shared
 * instances, so their state is common to all callers. The two analytics keys are passed straight
 * through from AnalyticsKeys.
 */
#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

#include "AnalyticsKeys.h"
#include "PulseDetector.h"
#include "PulseDetectorRecalculated.h"
#include "ServiceFactory.h"

namespace engine {

PrivateFramework& PrivateFramework::shared() {
    // Built once, even when threads race for it, and never released.
    static PrivateFramework* const instance = new PrivateFramework();
    return *instance;
}

PrivateFramework::PrivateFramework()
    : imageProcessingService_(ServiceFactory::makeImageProcessingService())
    , oxygenSaturationService_(ServiceFactory::makeOxygenSaturationService())
    , pulseDetector_(std::make_shared<PulseDetector>())
    , pulseDetectorRecalculated_(
          std::make_shared<PulseDetectorRecalculated>(ServiceFactory::makePulseDetectorConfig())) {}

PrivateFramework::~PrivateFramework() = default;

std::shared_ptr<ImageProcessingServiceProtocol> PrivateFramework::imageProcessingService() const {
    return std::make_shared<ImageProcessingService>(imageProcessingService_);
}

std::shared_ptr<OxygenSaturationServiceProtocol> PrivateFramework::oxygenSaturationService() const {
    return std::make_shared<OxygenSaturationService>(oxygenSaturationService_);
}

// Every caller gets this same detector, so a reset() through one handle clears it for all of them.
std::shared_ptr<PulseDetectorProtocol> PrivateFramework::pulseDetector() const {
    return pulseDetector_;
}

std::shared_ptr<PulseDetectorRecalculatedProtocol> PrivateFramework::pulseDetectorRecalculated() const {
    return pulseDetectorRecalculated_;
}

std::string PrivateFramework::amplitudeDevKey() const {
    return analytics_keys::dev;
}

std::string PrivateFramework::amplitudeProdKey() const {
    return analytics_keys::prod;
}

} // namespace engine
