#pragma once

#include "watch/core/HeartRate.h"
#include "watch/core/OxygenSaturation.h"

#include <string>
#include <vector>

namespace watch {

// How the phone link hands over what the phone sent. Called on the queue on which the link
// received it (a WatchConnectivity background queue).
class WatchConnectivityServiceDelegate {
public:
    virtual ~WatchConnectivityServiceDelegate() = default;

    virtual void didReceiveHeartRates(const std::vector<HeartRate>& heartRates) = 0;
    virtual void didReceiveOxygenSaturations(const std::vector<OxygenSaturation>& oxygenSaturations) = 0;
    virtual void didReceiveHeartRate(const HeartRate& heartRate) = 0;
    virtual void didReceiveOxygenSaturation(const OxygenSaturation& oxygenSaturation) = 0;
    virtual void didRemoveOxygenSaturation(const std::string& id) = 0;
    virtual void didRemoveHeartRate(const std::string& id) = 0;
};

} // namespace watch
