/*
 * Declares the interface each back end implements. The manager holds back ends through shared
 * pointers and calls these four methods, using type() to skip ignored back ends and to find
 * amplitude ones.
 */
#pragma once

#include "QuillonAnalytics/AnalyticsProviderType.h"
#include "QuillonAnalytics/UserProperty.h"

#include "foundation/Value.h"

#include <optional>
#include <string>

namespace analytics {

// One back end behind AnalyticsManager.
class AnalyticsProvider {
public:
    virtual ~AnalyticsProvider() = default;

    virtual AnalyticsProviderType type() const = 0;
    virtual void setUserID(const std::string& userID) = 0;
    virtual void sendEvent(const std::string& name,
                           const std::optional<foundation::Dictionary>& parameters) = 0;
    virtual void setUserProperties(const UserPropertyValues& properties) = 0;
};

} // namespace analytics
