/*
 * Joins the phone link to two record stores, one for heart rates and one for blood oxygen. Each
 * delegate call from the link goes to the matching store. A record added on the watch is stored
 * first and then handed to the link for transfer. Both stores' change handlers publish to one
 * observer list, held by shared pointer so that either handler keeps it alive.
 */
#include "watch/core/StorageService.h"

#include "watch/core/WatchValueStore.h"

namespace watch {

// Observers are called outside the lock on a copy, so one may add another observer without
// deadlock; an observer added meanwhile is first told on the next change.
void StorageService::Observers::publish(RecordList changed) {
    std::vector<ChangeObserver> observers;
    {
        std::lock_guard lock(mutex);
        observers = list;
    }
    for (const auto& observer : observers)
        observer(changed);
}

StorageService::StorageService(std::shared_ptr<WatchConnectivityService> link)
    : watchConnectivityService_(std::move(link))
    , observers_(std::make_shared<Observers>())
    , oxygenSaturations_([observers = observers_](RecordList list) { observers->publish(list); })
    , heartRates_([observers = observers_](RecordList list) { observers->publish(list); }) {}

StorageService& StorageService::shared() {
    // Never released; the static's initialisation makes concurrent first use safe.
    static auto* instance =
        new std::shared_ptr<StorageService>(make(WatchConnectivityService::sharedPointer()));
    return **instance;
}

// The delegate is set only once the shared pointer exists, because the link holds it weakly; the
// bare constructor leaves the link without a delegate.
std::shared_ptr<StorageService> StorageService::make(std::shared_ptr<WatchConnectivityService> link) {
    std::shared_ptr<StorageService> store(new StorageService(std::move(link)));
    store->watchConnectivityService_->setDelegate(store);
    return store;
}

void StorageService::addChangeObserver(ChangeObserver observer) {
    std::lock_guard lock(observers_->mutex);
    observers_->list.push_back(std::move(observer));
}

void StorageService::didReceiveHeartRates(const std::vector<HeartRate>& heartRates) {
    heartRates_.receiveList(heartRates);
}

void StorageService::didReceiveOxygenSaturations(const std::vector<OxygenSaturation>& oxygenSaturations) {
    oxygenSaturations_.receiveList(oxygenSaturations);
}

void StorageService::didReceiveHeartRate(const HeartRate& heartRate) {
    heartRates_.receiveRecord(heartRate);
}

void StorageService::didReceiveOxygenSaturation(const OxygenSaturation& oxygenSaturation) {
    oxygenSaturations_.receiveRecord(oxygenSaturation);
}

void StorageService::didRemoveOxygenSaturation(const std::string& id) {
    oxygenSaturations_.remove(id);
}

void StorageService::didRemoveHeartRate(const std::string& id) {
    heartRates_.remove(id);
}

template <class Record> void StorageService::add(const Record& record) {
    records<Record>().add(
        record, [this](const Record& stored) { watchConnectivityService_->transferRecord(stored); });
}

void StorageService::addHeartRate(const HeartRate& heartRate) {
    add(heartRate);
}

void StorageService::addOxygenSaturation(const OxygenSaturation& oxygenSaturation) {
    add(oxygenSaturation);
}

// Clears the date in one update; a write happens only when a date was stored.
void StorageService::removeLastMeasuredOxygenDate() {
    updateLastMeasuredOxygenDate([](std::optional<foundation::Date>& stored) {
        stored.reset();
        return true;
    });
}

} // namespace watch
