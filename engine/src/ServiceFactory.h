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
    // Every setting at its value in detector::.
    static PulseDetectorConfig makePulseDetectorConfig() { return PulseDetectorConfig{}; }
};

} // namespace engine
