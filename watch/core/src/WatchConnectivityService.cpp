#include "watch/core/WatchConnectivityService.h"

#include "watch/core/RecordCoding.h"
#include "watch/core/WatchValueStore.h"

#include "dispatch/Dispatch.h"
#include "foundation/Console.h"
#include "foundation/Description.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"

namespace watch {

using foundation::Dictionary;
using foundation::UserDefaults;
using foundation::Value;
using watchconnectivity::WCSession;
using watchconnectivity::WCSessionActivationState;

namespace {

const Value* entry(const Dictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &found->second;
}

} // namespace

std::shared_ptr<WatchConnectivityService> WatchConnectivityService::sharedPointer() {
    // Never released; the static's initialisation makes concurrent first use safe.
    static auto* instance = new std::shared_ptr<WatchConnectivityService>(make(WCSession::defaultSession()));
    return *instance;
}

WatchConnectivityService& WatchConnectivityService::shared() {
    return *sharedPointer();
}

std::shared_ptr<WatchConnectivityService> WatchConnectivityService::make(WCSession& session) {
    std::shared_ptr<WatchConnectivityService> service(new WatchConnectivityService(session));
    if (WCSession::isSupported()) {
        session.setDelegate(service);
        session.activateSession();
    }
    return service;
}

std::shared_ptr<WatchConnectivityServiceDelegate> WatchConnectivityService::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void WatchConnectivityService::setDelegate(std::weak_ptr<WatchConnectivityServiceDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

void WatchConnectivityService::transferRecord(const HeartRate& heartRate) {
    transfer(Keys::addHeartRate, {{HeartRate::idKey, Value(heartRate.id)},
                                  {HeartRate::dateKey, Value(heartRate.date)},
                                  {HeartRate::valueKey, Value(heartRate.value)}});
}

// The phone gets no calculatedValue from the watch, also for blood oxygen.
void WatchConnectivityService::transferRecord(const OxygenSaturation& oxygenSaturation) {
    transfer(Keys::addNewOxygen, {{OxygenSaturation::idKey, Value(oxygenSaturation.id)},
                                  {OxygenSaturation::dateKey, Value(oxygenSaturation.date)},
                                  {OxygenSaturation::valueKey, Value(oxygenSaturation.value)}});
}

void WatchConnectivityService::transfer(const char* key, Dictionary record) {
    // A reading that cannot go now is not queued for later.
    if (!WCSession::isSupported() || !watchSession_.isCompanionAppInstalled() ||
        watchSession_.activationState() != WCSessionActivationState::activated)
        return;
    watchSession_.transferUserInfo(Dictionary{{key, Value(std::move(record))}});
}

void WatchConnectivityService::requestForceLoadData() {
    if (watchSession_.activationState() != WCSessionActivationState::activated || !WCSession::isSupported() ||
        !watchSession_.isCompanionAppInstalled() || !watchSession_.isReachable())
        return;
    std::weak_ptr<WatchConnectivityService> weakSelf = weak_from_this();
    watchSession_.sendMessage(
        Dictionary{{Keys::forceLoadData, Value(true)}},
        [weakSelf](const Dictionary& reply) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            const Value* data = entry(reply, Keys::forceLoadData);
            if (data && data->dictionary())
                self->applyForceLoadData(*data->dictionary());
        },
        [](const watchconnectivity::WCError& error) { foundation::print(error.localizedDescription); });
}

void WatchConnectivityService::applyForceLoadData(const Dictionary& data) {
    auto target = delegate();
    if (const Value* value = entry(data, Keys::heartRates)) {
        if (auto records = recordsFromDictionaries<HeartRate>(*value); records && target)
            target->didReceiveHeartRates(*records);
    }
    if (const Value* value = entry(data, Keys::oxygenSaturations)) {
        if (auto records = recordsFromDictionaries<OxygenSaturation>(*value); records && target)
            target->didReceiveOxygenSaturations(*records);
    }
}

// Keys are taken in this fixed order, each by itself. A value of the wrong type is skipped;
// only a single record that does not read ends the handling of the whole dictionary.
void WatchConnectivityService::handleReceivedData(const Dictionary& data) {
    UserDefaults& defaults = UserDefaults::standard();
    auto target = delegate();

    if (const Value* value = entry(data, Keys::isWatchFaceSet); value && value->boolean())
        defaults.set(Value(*value->boolean()), keys::isWatchFaceSet);

    if (const Value* value = entry(data, Keys::shouldShowWatchNewTrack); value && value->boolean()) {
        defaults.set(Value(*value->boolean() ? "true" : "false"), keys::shouldShowWatchNewTrack);
        postOnMain(shouldShowWatchNewTrackNotification);
    }

    if (const Value* value = entry(data, Keys::addHeartRate); value && value->dictionary()) {
        auto record = HeartRate::fromDictionary(*value->dictionary());
        if (!record)
            return;
        if (target)
            target->didReceiveHeartRate(*record);
    }

    if (const Value* value = entry(data, Keys::addNewOxygen); value && value->dictionary()) {
        auto record = OxygenSaturation::fromDictionary(*value->dictionary());
        if (!record)
            return;
        if (target)
            target->didReceiveOxygenSaturation(*record);
    }

    if (const Value* value = entry(data, Keys::removeOxygenKey); value && value->string() && target)
        target->didRemoveOxygenSaturation(*value->string());

    if (const Value* value = entry(data, Keys::removeHeartRateKey); value && value->string() && target)
        target->didRemoveHeartRate(*value->string());

    if (const Value* value = entry(data, Keys::addNewOxygens)) {
        if (auto records = recordsFromDictionaries<OxygenSaturation>(*value); records && target)
            target->didReceiveOxygenSaturations(*records);
    }

    if (const Value* value = entry(data, Keys::addNewHeartRates)) {
        if (auto records = recordsFromDictionaries<HeartRate>(*value); records && target)
            target->didReceiveHeartRates(*records);
    }

    if (const Value* value = entry(data, Keys::forceLoadData); value && value->dictionary())
        applyForceLoadData(*value->dictionary());

    if (const Value* value = entry(data, Keys::dangerousOxygenValue); value && value->isNumber())
        defaults.set(Value(*value->number()), keys::iswatchDangerousValueOxygen);

    if (const Value* value = entry(data, Keys::dangerousValueAlertSwitcher); value && value->boolean())
        defaults.set(Value(*value->boolean()), keys::isWatchDangerousValueSwitcher);

    if (const Value* value = entry(data, Keys::everyNewValueNotificationSwitcher); value && value->boolean())
        defaults.set(Value(*value->boolean()), keys::isWatchEveryNewValue);
}

void WatchConnectivityService::postOnMain(const std::string& name) {
    dispatch::mainQueue().async([name] { foundation::NotificationCenter::defaultCenter().post(name); });
}

void WatchConnectivityService::sessionActivationDidComplete(
    WCSession&, WCSessionActivationState state, const std::optional<watchconnectivity::WCError>& error) {
    if (error) {
        foundation::print(activationFailedLine + error->localizedDescription);
        return;
    }
    foundation::print(activatedLine + std::to_string(static_cast<int>(state)));
}

void WatchConnectivityService::sessionDidReceiveUserInfo(WCSession&, const Dictionary& userInfo) {
    foundation::print(receivedUserInfoLine + foundation::description(userInfo));
    handleReceivedData(userInfo);
}

void WatchConnectivityService::sessionDidReceiveApplicationContext(WCSession&,
                                                                   const Dictionary& applicationContext) {
    foundation::print(receivedApplicationContextLine + foundation::description(applicationContext));
    handleReceivedData(applicationContext);
}

} // namespace watch
