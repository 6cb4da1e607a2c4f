#pragma once

#include "foundation/Value.h"

namespace analytics {

// An event that carries parameters, text keys to any value. It stands beside AnalyticsEvent
// rather than deriving from it: an event type with parameters implements both, and the
// manager looks for this one on each event it sends.
class ParametrizedEvent {
public:
    virtual ~ParametrizedEvent() = default;

    virtual foundation::Dictionary parameters() const = 0;
};

} // namespace analytics
