#pragma once

#include "AnalyticsEventMapper.h"
#include "AnalyticsProvider.h"

#include "analyticsclient/Client.h"
#include "analyticsclient/Configuration.h"

#include <memory>
#include <optional>
#include <string>

namespace analytics {

// Drives the analytics client, rewriting every name into the service's blank-separated words
// first. Copies share one client.
class AmplitudeAnalyticsProvider final : public AnalyticsProvider {
public:
    // Builds the client right away from configuration(apiKey).
    explicit AmplitudeAnalyticsProvider(const std::string& apiKey);
    explicit AmplitudeAnalyticsProvider(std::shared_ptr<analyticsclient::Client> amplitude);

    // The client settings this back end uses.
    static analyticsclient::Configuration configuration(const std::string& apiKey);

    AnalyticsProviderType type() const override { return AnalyticsProviderType::amplitude; }
    void setUserID(const std::string& userID) override;
    // Absent parameters still give the client a property map, an empty one.
    void sendEvent(const std::string& name, const std::optional<foundation::Dictionary>& parameters) override;
    void setUserProperties(const UserPropertyValues& properties) override;
    void setOnceUserProperties(const UserPropertyValues& properties);
    void addUserProperties(const UserPropertyValues& properties);

    std::optional<std::string> userID() const { return amplitude_->userId(); }
    std::optional<std::string> deviceID() const { return amplitude_->deviceId(); }

    const std::shared_ptr<analyticsclient::Client>& amplitude() const { return amplitude_; }

private:
    enum class Path { set, setOnce, add };
    // One identify request per call, even for an empty map.
    void identify(const UserPropertyValues& properties, Path path);

    AmplitudeAnalyticsEventMapper eventMapper_;
    std::shared_ptr<analyticsclient::Client> amplitude_;
};

} // namespace analytics
