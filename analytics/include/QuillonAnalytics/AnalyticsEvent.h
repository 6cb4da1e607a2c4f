#pragma once

#include "QuillonAnalytics/AnalyticsProviderType.h"

#include <string>
#include <vector>

namespace analytics {

// A usage event as the app describes it. The name is rewritten into the service's wording by
// each back end; the event skips every back end whose type it lists as ignored.
class AnalyticsEvent {
public:
    virtual ~AnalyticsEvent() = default;

    virtual std::string name() const = 0;
    virtual std::vector<AnalyticsProviderType> ignoredProviders() const { return {}; }
};

} // namespace analytics
