/*
 * Drives one shared analytics client as the amplitude back end: a client is built from an API key
 * with configuration() or handed in, and each call rewrites names through the mapper before
 * reaching the client. The three user-property calls all go through identify(), which gathers
 * every mapped pair into one Identify request and sends it after the loop.
 */
#include "AmplitudeAnalyticsProvider.h"

#include "IdentifyAdd.h"

#include <utility>

namespace analytics {

analyticsclient::Configuration AmplitudeAnalyticsProvider::configuration(const std::string& apiKey) {
    using namespace analyticsclient;
    Configuration configuration;
    configuration.apiKey = apiKey;
    // The queue is sent once 30 events gather or 30000 ms (30 s) pass.
    configuration.flushQueueSize = 30;
    configuration.flushIntervalMillis = 30000;
    configuration.optOut = false;
    configuration.logLevel = LogLevel::warn;
    configuration.loggerProvider = std::make_shared<ConsoleLogger>(LogLevel::off);
    configuration.flushMaxRetries = 6;
    configuration.useBatch = false;
    configuration.enableCoppaControl = false;
    configuration.flushEventsOnClose = true;
    // 300000 ms: five minutes apart before a new session begins.
    configuration.minTimeBetweenSessionsMillis = 300000;
    configuration.autocapture = Autocapture::sessions;
    configuration.identifyBatchIntervalMillis = 30000;
    configuration.maxQueuedEventCount = -1;
    configuration.migrateLegacyData = true;
    configuration.offline = false;
    configuration.enableAutoCaptureRemoteConfig = true;
    return configuration;
}

AmplitudeAnalyticsProvider::AmplitudeAnalyticsProvider(const std::string& apiKey)
    : amplitude_(std::make_shared<analyticsclient::Client>(configuration(apiKey))) {}

AmplitudeAnalyticsProvider::AmplitudeAnalyticsProvider(std::shared_ptr<analyticsclient::Client> amplitude)
    : amplitude_(std::move(amplitude)) {}

void AmplitudeAnalyticsProvider::setUserID(const std::string& userID) {
    amplitude_->setUserId(userID);
}

void AmplitudeAnalyticsProvider::sendEvent(const std::string& name,
                                           const std::optional<foundation::Dictionary>& parameters) {
    // Only names and parameter keys are rewritten, e.g. screenOpened becomes screen opened;
    // parameter values pass unchanged.
    amplitude_->track(eventMapper_.mapName(name),
                      eventMapper_.mapParameters(parameters.value_or(foundation::Dictionary{})));
}

void AmplitudeAnalyticsProvider::setUserProperties(const UserPropertyValues& properties) {
    identify(properties, Path::set);
}

void AmplitudeAnalyticsProvider::setOnceUserProperties(const UserPropertyValues& properties) {
    identify(properties, Path::setOnce);
}

void AmplitudeAnalyticsProvider::addUserProperties(const UserPropertyValues& properties) {
    identify(properties, Path::add);
}

void AmplitudeAnalyticsProvider::identify(const UserPropertyValues& properties, Path path) {
    analyticsclient::Identify request;
    for (const auto& [name, description] : properties) {
        auto property = eventMapper_.mapName(name);
        // The value's text is rewritten like a name, so darkMode is sent as dark mode while true
        // stays true.
        auto value = eventMapper_.mapName(description);
        // Path picks the Identify operation; every entry of one call uses the same one.
        switch (path) {
        case Path::set:
            request.set(std::move(property), std::move(value));
            break;
        case Path::setOnce:
            request.setOnce(std::move(property), std::move(value));
            break;
        case Path::add:
            add(request, property, value);
            break;
        }
    }
    amplitude_->identify(request);
}

} // namespace analytics
