#pragma once

#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

#include "Filter.h"
#include "PulseDetectorRecalculated.h"
#include "RecalculatedSignalValidator.h"

#include <memory>

namespace engine {

// Builds the services as the facade does; the facade and the framework's own tests are its only
// users, since the services have no public constructor.
struct ServiceFactory {
    static ImageProcessingService makeImageProcessingService() {
        return ImageProcessingService(std::make_shared<Filter>(),
                                      std::make_shared<RecalculatedSignalValidator>());
    }
    static OxygenSaturationService makeOxygenSaturationService() { return OxygenSaturationService(); }
    static PulseDetectorConfig makePulseDetectorConfig() {
        return PulseDetectorConfig{.maxPeriod = 1.2,
                                   .minPeriod = 0.4,
                                   .maxPeriodsToStore = 20,
                                   .averageSize = 15,
                                   .invalidPulsePeriod = -1.0,
                                   .invalidEntry = -100.0,
                                   .periodForAveragePulse = 10};
    }
};

} // namespace engine
