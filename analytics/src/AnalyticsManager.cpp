/*
 * Forwards analytics calls to a shared list of back ends, which setup builds from a configuration
 * and replaces wholesale. Until the first setup the list is absent and every call returns without
 * effect, so nothing given early is kept for later. Events, user IDs and set-properties reach each
 * back end in list order. Set-once, add and the two amplitude ID getters use only the first
 * amplitude back end, and the firebase instance ID getter returns notSet whatever the list holds.
 */
#include "QuillonAnalytics/AnalyticsManager.h"

#include "AmplitudeAnalyticsProvider.h"
#include "AnalyticsManagerState.h"
#include "FirebaseAnalyticsProvider.h"

#include "foundation/Date.h"

#include <algorithm>

namespace analytics {

namespace detail {

std::optional<ProviderList>& providers() {
    // Released at exit so the clients upload what they still hold. Reading the clock first
    // makes the clock's state older than the list, so it is still there when they do.
    static std::optional<ProviderList> list = ((void)foundation::Date::now(), std::nullopt);
    return list;
}

} // namespace detail

namespace {

// Stops at the first back end whose type() reports amplitude and returns its cast, so later
// amplitude back ends are never consulted. Returns null when the list is absent or has no such
// entry.
AmplitudeAnalyticsProvider* firstAmplitudeProvider() {
    const auto& list = detail::providers();
    if (!list)
        return nullptr;
    for (const auto& provider : *list) {
        if (provider->type() == AnalyticsProviderType::amplitude)
            return dynamic_cast<AmplitudeAnalyticsProvider*>(provider.get());
    }
    return nullptr;
}

} // namespace

// A type whose key is missing from config adds nothing, so an empty config yields a present but
// empty list. Listing a type twice builds two back ends. For firebase only the key's presence is
// checked; its value is unused.
void AnalyticsManager::setup(const Config& config, const std::vector<AnalyticsProviderType>& providersType) {
    detail::ProviderList list;
    for (const auto type : providersType) {
        switch (type) {
        case AnalyticsProviderType::amplitude:
            if (const auto key = config.find(ProvidersConfigKeys::amplitudeApiKey); key != config.end())
                list.push_back(std::make_shared<AmplitudeAnalyticsProvider>(key->second));
            break;
        case AnalyticsProviderType::firebase:
            if (config.contains(ProvidersConfigKeys::firebaseDeviceID))
                list.push_back(std::make_shared<FirebaseAnalyticsProvider>());
            break;
        }
    }
    // The earlier back ends are released here; their clients upload what they still hold.
    detail::providers() = std::move(list);
}

void AnalyticsManager::setUserID(const std::string& userID) {
    const auto& list = detail::providers();
    if (!list)
        return;
    for (const auto& provider : *list)
        provider->setUserID(userID);
}

void AnalyticsManager::sendEvent(const AnalyticsEvent& event) {
    const auto& list = detail::providers();
    if (!list)
        return;
    const auto* parametrized = dynamic_cast<const ParametrizedEvent*>(&event);
    for (const auto& provider : *list) {
        // Read anew for each back end: an event may answer differently each time.
        const auto ignored = event.ignoredProviders();
        if (std::find(ignored.begin(), ignored.end(), provider->type()) != ignored.end())
            continue;
        // Rebuilt on each pass, so parameters() is read once per back end that is not skipped, and
        // a plain event always sends nullopt.
        std::optional<foundation::Dictionary> parameters;
        if (parametrized)
            parameters = parametrized->parameters();
        // name() is also read once per back end that is not skipped; an event ignored by every
        // back end never has its name read.
        provider->sendEvent(event.name(), parameters);
    }
}

void AnalyticsManager::setUserProperties(const UserPropertyValues& properties) {
    const auto& list = detail::providers();
    if (!list)
        return;
    for (const auto& provider : *list)
        provider->setUserProperties(properties);
}

void AnalyticsManager::setOnceUserProperties(const UserPropertyValues& properties) {
    if (auto* amplitude = firstAmplitudeProvider())
        amplitude->setOnceUserProperties(properties);
}

void AnalyticsManager::addUserProperties(const UserPropertyValues& properties) {
    if (auto* amplitude = firstAmplitudeProvider())
        amplitude->addUserProperties(properties);
}

// Gives notSet both when there is no amplitude back end and when that back end has no user ID yet.
std::string AnalyticsManager::getAmplitudeUserID() {
    const auto* amplitude = firstAmplitudeProvider();
    return amplitude ? amplitude->userID().value_or(notSet) : notSet;
}

std::string AnalyticsManager::getAmplitudeDeviceID() {
    const auto* amplitude = firstAmplitudeProvider();
    return amplitude ? amplitude->deviceID().value_or(notSet) : notSet;
}

std::string AnalyticsManager::getFirebaseAppInstanceID() {
    return notSet;
}

} // namespace analytics
