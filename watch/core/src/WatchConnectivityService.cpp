/*
 * Wraps the watch's WatchConnectivity session. It activates the session and turns dictionaries
 * from the phone into user-defaults settings, a main-queue notification and delegate calls. It
 * also sends readings taken on the watch to the phone and asks a reachable phone for both full
 * lists. The delegate is held weakly under a mutex and fetched once for each handled dictionary or
 * reply.
 */
#include "watch/core/WatchConnectivityService.h"

#include "watch/core/RecordCoding.h"
#include "watch/core/RecordKind.h"
#include "watch/core/WatchValueStore.h"

#include "ReadingFields.h"

#include "dispatch/Dispatch.h"
#include "foundation/Console.h"
#include "foundation/Description.h"
#include "foundation/Escaping.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"

namespace watch {

using foundation::Dictionary;
using foundation::UserDefaults;
using foundation::Value;
using watchconnectivity::WCSession;
using watchconnectivity::WCSessionActivationState;

namespace {

// Null when the key is absent; the pointer is valid only while the dictionary lives unchanged.
const Value* entry(const Dictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &found->second;
}

// A list under the kind's key goes to the delegate when it reads as a list of dictionaries;
// entries that are not records are left out.
template <class Record>
void forwardList(const Dictionary& data, const char* key, WatchConnectivityServiceDelegate* target) {
    // With no delegate the list is still decoded but not passed on.
    if (const Value* value = entry(data, key))
        if (auto records = recordsFromDictionaries<Record>(*value); records && target)
            (target->*RecordKind<Record>::didReceiveList)(*records);
}

// A single record under the kind's key. False when it is there but does not read, which ends
// the handling of the whole dictionary.
template <class Record> bool forwardRecord(const Dictionary& data, WatchConnectivityServiceDelegate* target) {
    // A missing key, or a value that is not a dictionary, means nothing to do and handling goes
    // on.
    const Value* value = entry(data, RecordKind<Record>::phoneRecordKey);
    if (!value || !value->dictionary())
        return true;
    auto record = Record::fromDictionary(*value->dictionary());
    if (!record)
        return false;
    if (target)
        (target->*RecordKind<Record>::didReceiveRecord)(*record);
    return true;
}

// A removal needs the id as text; any other value under the key is ignored.
template <class Record>
void forwardRemoval(const Dictionary& data, WatchConnectivityServiceDelegate* target) {
    if (const Value* value = entry(data, RecordKind<Record>::phoneRemoveKey);
        value && value->string() && target)
        (target->*RecordKind<Record>::didRemove)(*value->string());
}

} // namespace

AlertSettings AlertSettings::stored() {
    const UserDefaults& defaults = UserDefaults::standard();
    return {defaults.doubleValue(keys::iswatchDangerousValueOxygen),
            defaults.boolValue(keys::isWatchDangerousValueSwitcher),
            defaults.boolValue(keys::isWatchEveryNewValue)};
}

std::shared_ptr<WatchConnectivityService> WatchConnectivityService::sharedPointer() {
    // Never released; the static's initialisation makes concurrent first use safe.
    static auto* instance = new std::shared_ptr<WatchConnectivityService>(make(WCSession::defaultSession()));
    return *instance;
}

WatchConnectivityService& WatchConnectivityService::shared() {
    return *sharedPointer();
}

// Without WatchConnectivity support the service is returned but never becomes the session's
// delegate. It then receives nothing, and transfer and requestForceLoadData return early.
std::shared_ptr<WatchConnectivityService> WatchConnectivityService::make(WCSession& session) {
    std::shared_ptr<WatchConnectivityService> service(new WatchConnectivityService(session));
    if (WCSession::isSupported()) {
        session.setDelegate(service);
        session.activateSession();
    }
    return service;
}

// Null once the delegate is gone; records then still read but go nowhere.
std::shared_ptr<WatchConnectivityServiceDelegate> WatchConnectivityService::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void WatchConnectivityService::setDelegate(std::weak_ptr<WatchConnectivityServiceDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

void WatchConnectivityService::transferRecord(const HeartRate& heartRate) {
    transfer(heartRate);
}

void WatchConnectivityService::transferRecord(const OxygenSaturation& oxygenSaturation) {
    transfer(oxygenSaturation);
}

// The phone gets the shared fields only: no calculatedValue from the watch, also for blood oxygen.
template <class Record> void WatchConnectivityService::transfer(const Record& record) {
    // A reading that cannot go now is not queued for later.
    if (!WCSession::isSupported() || !watchSession_.isCompanionAppInstalled() ||
        watchSession_.activationState() != WCSessionActivationState::activated)
        return;
    // User info is queued by the session for later delivery, so the phone need not be reachable
    // now.
    watchSession_.transferUserInfo(
        Dictionary{{RecordKind<Record>::phoneRecordKey, Value(detail::readingDictionary(record))}});
}

// No request is made, and nothing is logged, unless the session is activated, the companion app is
// installed and the phone is reachable.
void WatchConnectivityService::requestForceLoadData() {
    if (watchSession_.activationState() != WCSessionActivationState::activated || !WCSession::isSupported() ||
        !watchSession_.isCompanionAppInstalled() || !watchSession_.isReachable())
        return;
    // The reply may come after the service is gone; the weak reference makes the handler do
    // nothing then.
    std::weak_ptr<WatchConnectivityService> weakSelf = weak_from_this();
    watchSession_.sendMessage(
        Dictionary{{Keys::forceLoadData, Value(true)}},
        [weakSelf](const Dictionary& reply) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            // The reply carries the lists under the same key as the request; a reply without a
            // dictionary there is ignored.
            const Value* data = entry(reply, Keys::forceLoadData);
            if (data && data->dictionary())
                self->applyForceLoadData(*data->dictionary());
        },
        // The phone's words, escaped: they must not break the console line.
        [](const watchconnectivity::WCError& error) {
            foundation::print(foundation::escapedText(error.localizedDescription));
        });
}

void WatchConnectivityService::applyForceLoadData(const Dictionary& data) {
    // Heart rates reach the delegate before blood oxygen, each under its own forceLoadListKey.
    auto target = delegate();
    forwardList<HeartRate>(data, RecordKind<HeartRate>::forceLoadListKey, target.get());
    forwardList<OxygenSaturation>(data, RecordKind<OxygenSaturation>::forceLoadListKey, target.get());
}

// Keys are taken in this fixed order, each by itself. A value of the wrong type is skipped;
// only a single record that does not read ends the handling of the whole dictionary.
void WatchConnectivityService::handleReceivedData(const Dictionary& data) {
    UserDefaults& defaults = UserDefaults::standard();
    auto target = delegate();

    // Only a boolean is stored; a missing key or another type leaves the stored flag as it is.
    if (const Value* value = entry(data, Keys::isWatchFaceSet); value && value->boolean())
        defaults.set(Value(*value->boolean()), keys::isWatchFaceSet);

    if (const Value* value = entry(data, Keys::shouldShowWatchNewTrack); value && value->boolean()) {
        // Kept as the text "true" or "false", which is what loadShouldShowWatchNewTrack reads. The
        // notification is posted only after the value is stored.
        defaults.set(Value(*value->boolean() ? "true" : "false"), keys::shouldShowWatchNewTrack);
        postOnMain(shouldShowWatchNewTrackNotification);
    }

    // If the heart-rate record fails, the oxygen record is not examined. Either failure skips the
    // removals, lists, reload data and alert settings below, while the two flags above are already
    // stored.
    if (!forwardRecord<HeartRate>(data, target.get()) || !forwardRecord<OxygenSaturation>(data, target.get()))
        return;
    forwardRemoval<OxygenSaturation>(data, target.get());
    forwardRemoval<HeartRate>(data, target.get());
    forwardList<OxygenSaturation>(data, RecordKind<OxygenSaturation>::phoneListKey, target.get());
    forwardList<HeartRate>(data, RecordKind<HeartRate>::phoneListKey, target.get());

    if (const Value* value = entry(data, Keys::forceLoadData); value && value->dictionary())
        applyForceLoadData(*value->dictionary());

    // Any number is stored without a range check; AlertSettings::stored reads it back as a double.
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
    // A failed activation is only logged, with the error text escaped.
    if (error) {
        foundation::print(activationFailedLine + foundation::escapedText(error->localizedDescription));
        return;
    }
    foundation::print(activatedLine + std::to_string(static_cast<int>(state)));
}

// User info and application context are handled alike, after the dictionary is logged.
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
