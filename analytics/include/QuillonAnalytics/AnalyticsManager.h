#pragma once

#include "QuillonAnalytics/AnalyticsEvent.h"
#include "QuillonAnalytics/AnalyticsProviderType.h"
#include "QuillonAnalytics/ParametrizedEvent.h"
#include "QuillonAnalytics/ProvidersConfigKeys.h"
#include "QuillonAnalytics/UserProperty.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace analytics {

// The app's one door to usage analytics: static operations that fan each call out to the back
// ends built by setup(), in set-up order. Until the first setup() there is no list at all, and
// everything given before it is dropped, not kept for later; each later setup() replaces the
// list. Nothing reports failure: calls without a matching back end do nothing.
//
// No lock guards the list: callers keep every call on one thread (the app's main thread),
// setup first.
class AnalyticsManager {
public:
    using Config = std::unordered_map<ProvidersConfigKeys, std::string>;

    // What the id readers answer when there is no id to read.
    static constexpr const char* notSet = "not set";

    AnalyticsManager() = delete;

    // Builds one back end per listed type that the configuration enables: amplitude needs
    // amplitudeApiKey, firebase needs firebaseDeviceID. A type listed twice gives two.
    static void setup(const Config& config, const std::vector<AnalyticsProviderType>& providersType);

    static void setUserID(const std::string& userID);
    static void sendEvent(const AnalyticsEvent& event);

    // Every back end receives the whole map as set operations.
    template <UserPropertyMap Map> static void setUserProperties(const Map& properties) {
        setUserProperties(userPropertyValues(properties));
    }
    static void setUserProperties(const UserPropertyValues& properties);

    // Set-once and add reach only the first amplitude back end.
    template <UserPropertyMap Map> static void setOnceUserProperties(const Map& properties) {
        setOnceUserProperties(userPropertyValues(properties));
    }
    static void setOnceUserProperties(const UserPropertyValues& properties);

    template <UserPropertyMap Map> static void addUserProperties(const Map& properties) {
        addUserProperties(userPropertyValues(properties));
    }
    static void addUserProperties(const UserPropertyValues& properties);

    // The first amplitude back end's ids, or notSet.
    static std::string getAmplitudeUserID();
    static std::string getAmplitudeDeviceID();
    static std::string getFirebaseAppInstanceID();
};

} // namespace analytics
