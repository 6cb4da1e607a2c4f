#pragma once

#include "AnalyticsEventMapper.h"
#include "AnalyticsProvider.h"

namespace analytics {

// A back end that set-up can place in the list but that sends nothing anywhere: what it
// receives is dropped.
class FirebaseAnalyticsProvider final : public AnalyticsProvider {
public:
    AnalyticsProviderType type() const override { return AnalyticsProviderType::firebase; }
    void setUserID(const std::string&) override {}
    void sendEvent(const std::string&, const std::optional<foundation::Dictionary>&) override {}
    void setUserProperties(const UserPropertyValues&) override {}

private:
    [[maybe_unused]] FirebaseAnalyticsEventMapper eventMapper_;
};

} // namespace analytics
