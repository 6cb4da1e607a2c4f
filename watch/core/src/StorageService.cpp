#include "watch/core/StorageService.h"

#include "watch/core/WatchValueStore.h"

#include "clockkit/CLKComplicationServer.h"
#include "dispatch/Dispatch.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace watch {

namespace {

// One lock per stored list. The blood-oxygen lock also covers "lastMeasuredOxygenDate",
// which follows that list.
std::mutex& oxygenSaturationsLock() {
    static std::mutex mutex;
    return mutex;
}

std::mutex& heartRatesLock() {
    static std::mutex mutex;
    return mutex;
}

template <class Record>
std::vector<Record> merge(const std::vector<Record>& stored, const std::vector<Record>& added) {
    std::vector<Record> merged;
    merged.reserve(stored.size() + added.size());
    std::unordered_set<std::string> ids;
    auto insert = [&](const Record& record) {
        if (ids.insert(record.id).second)
            merged.push_back(record);
    };
    for (const auto& record : stored)
        insert(record);
    for (const auto& record : added)
        insert(record);
    // Equal dates keep their order: stored records before new ones.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const Record& a, const Record& b) { return a.date > b.date; });
    if (merged.size() > StorageService::maximumRecords)
        merged.resize(StorageService::maximumRecords);
    return merged;
}

template <class Record>
std::optional<std::size_t> positionOf(const std::vector<Record>& records, const std::string& id) {
    for (std::size_t position = 0; position < records.size(); ++position)
        if (records[position].id == id)
            return position;
    return std::nullopt;
}

template <class Record> std::vector<Record> storedOrEmpty(std::optional<std::vector<Record>> stored) {
    return stored ? std::move(*stored) : std::vector<Record>{};
}

} // namespace

StorageService& StorageService::shared() {
    // Never released; the static's initialisation makes concurrent first use safe.
    static auto* instance =
        new std::shared_ptr<StorageService>(make(WatchConnectivityService::sharedPointer()));
    return **instance;
}

std::shared_ptr<StorageService> StorageService::make(std::shared_ptr<WatchConnectivityService> link) {
    std::shared_ptr<StorageService> store(new StorageService(std::move(link)));
    store->watchConnectivityService_->setDelegate(store);
    return store;
}

std::shared_ptr<OxygenSaturationDataSource> StorageService::oxygenSaturationDataSource() const {
    std::lock_guard lock(dataSourceMutex_);
    return oxygenSaturationDataSource_.lock();
}

void StorageService::setOxygenSaturationDataSource(std::weak_ptr<OxygenSaturationDataSource> dataSource) {
    std::lock_guard lock(dataSourceMutex_);
    oxygenSaturationDataSource_ = std::move(dataSource);
}

std::shared_ptr<HeartRateDataSource> StorageService::heartRateDataSource() const {
    std::lock_guard lock(dataSourceMutex_);
    return heartRateDataSource_.lock();
}

void StorageService::setHeartRateDataSource(std::weak_ptr<HeartRateDataSource> dataSource) {
    std::lock_guard lock(dataSourceMutex_);
    heartRateDataSource_ = std::move(dataSource);
}

std::vector<HeartRate> StorageService::mergeHeartRates(const std::vector<HeartRate>& stored,
                                                       const std::vector<HeartRate>& added) {
    return merge(stored, added);
}

std::vector<OxygenSaturation>
StorageService::mergeOxygenSaturations(const std::vector<OxygenSaturation>& stored,
                                       const std::vector<OxygenSaturation>& added) {
    return merge(stored, added);
}

void StorageService::updateHeartRates(
    const std::function<std::vector<HeartRate>(std::vector<HeartRate>)>& change) {
    std::lock_guard lock(heartRatesLock());
    saveWatchHeartRates(change(storedOrEmpty(loadWatchHeartRates())));
}

void StorageService::withOxygenSaturationsLocked(const std::function<void()>& body) {
    std::lock_guard lock(oxygenSaturationsLock());
    body();
}

void StorageService::updateOxygenSaturations(
    const std::function<std::vector<OxygenSaturation>(std::vector<OxygenSaturation>)>& change) {
    std::lock_guard lock(oxygenSaturationsLock());
    saveWatchOxygenSaturations(change(storedOrEmpty(loadWatchOxygenSaturations())));
}

void StorageService::reloadActiveComplications() {
    auto& server = clockkit::CLKComplicationServer::shared();
    for (const auto& complication :
         server.activeComplications().value_or(std::vector<clockkit::CLKComplication>{}))
        server.reloadTimeline(complication);
}

void StorageService::onMainWithOxygenSaturationDataSource(
    std::function<void(OxygenSaturationDataSource&)> call, bool reloadComplications) {
    std::weak_ptr<StorageService> weakSelf = weak_from_this();
    dispatch::mainQueue().async([weakSelf, call = std::move(call), reloadComplications] {
        if (auto self = weakSelf.lock())
            if (auto dataSource = self->oxygenSaturationDataSource())
                call(*dataSource);
        if (reloadComplications)
            reloadActiveComplications();
    });
}

void StorageService::onMainWithHeartRateDataSource(std::function<void(HeartRateDataSource&)> call) {
    std::weak_ptr<StorageService> weakSelf = weak_from_this();
    dispatch::mainQueue().async([weakSelf, call = std::move(call)] {
        if (auto self = weakSelf.lock())
            if (auto dataSource = self->heartRateDataSource())
                call(*dataSource);
    });
}

void StorageService::didReceiveHeartRates(const std::vector<HeartRate>& heartRates) {
    {
        std::lock_guard lock(heartRatesLock());
        auto stored = storedOrEmpty(loadWatchHeartRates());
        if (heartRates == stored)
            return;
        saveWatchHeartRates(mergeHeartRates(stored, heartRates));
        isChangedHeartRateData_ = true;
    }
    onMainWithHeartRateDataSource([](HeartRateDataSource& dataSource) { dataSource.reload(); });
}

void StorageService::didReceiveOxygenSaturations(const std::vector<OxygenSaturation>& oxygenSaturations) {
    {
        std::lock_guard lock(oxygenSaturationsLock());
        auto stored = storedOrEmpty(loadWatchOxygenSaturations());
        if (oxygenSaturations == stored)
            return;
        saveWatchOxygenSaturations(mergeOxygenSaturations(stored, oxygenSaturations));
        isChangedOxygenSaturationsData_ = true;
        // The first record as the phone sent it, not the newest after the merge.
        saveLastMeasuredOxygenDate(oxygenSaturations.empty() ? std::nullopt
                                                             : std::optional(oxygenSaturations.front().date));
    }
    onMainWithOxygenSaturationDataSource([](OxygenSaturationDataSource& dataSource) { dataSource.reload(); },
                                         true);
}

void StorageService::didReceiveHeartRate(const HeartRate& heartRate) {
    {
        std::lock_guard lock(heartRatesLock());
        auto stored = storedOrEmpty(loadWatchHeartRates());
        saveWatchHeartRates(mergeHeartRates(stored, {heartRate}));
        isChangedHeartRateData_ = true;
    }
    onMainWithHeartRateDataSource([](HeartRateDataSource& dataSource) { dataSource.insertNewest(); });
}

void StorageService::didReceiveOxygenSaturation(const OxygenSaturation& oxygenSaturation) {
    {
        std::lock_guard lock(oxygenSaturationsLock());
        saveLastMeasuredOxygenDate(oxygenSaturation.date);
        auto stored = storedOrEmpty(loadWatchOxygenSaturations());
        saveWatchOxygenSaturations(mergeOxygenSaturations(stored, {oxygenSaturation}));
        isChangedOxygenSaturationsData_ = true;
    }
    onMainWithOxygenSaturationDataSource(
        [](OxygenSaturationDataSource& dataSource) { dataSource.insertNewest(); }, true);
}

void StorageService::didRemoveOxygenSaturation(const std::string& id) {
    std::size_t position = 0;
    {
        std::lock_guard lock(oxygenSaturationsLock());
        auto stored = storedOrEmpty(loadWatchOxygenSaturations());
        auto found = positionOf(stored, id);
        if (!found)
            return;
        position = *found;
        stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(position));
        saveWatchOxygenSaturations(stored);
        saveLastMeasuredOxygenDate(stored.empty() ? std::nullopt : std::optional(stored.front().date));
    }
    onMainWithOxygenSaturationDataSource(
        [position](OxygenSaturationDataSource& dataSource) { dataSource.remove(position); }, true);
}

void StorageService::didRemoveHeartRate(const std::string& id) {
    std::size_t position = 0;
    {
        std::lock_guard lock(heartRatesLock());
        auto stored = storedOrEmpty(loadWatchHeartRates());
        auto found = positionOf(stored, id);
        if (!found)
            return;
        position = *found;
        stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(position));
        saveWatchHeartRates(stored);
    }
    onMainWithHeartRateDataSource(
        [position](HeartRateDataSource& dataSource) { dataSource.remove(position); });
}

void StorageService::addHeartRate(const HeartRate& heartRate) {
    {
        std::lock_guard lock(heartRatesLock());
        auto stored = storedOrEmpty(loadWatchHeartRates());
        saveWatchHeartRates(mergeHeartRates(stored, {heartRate}));
        isChangedHeartRateData_ = true;
    }
    watchConnectivityService_->transferRecord(heartRate);
    if (auto dataSource = heartRateDataSource())
        dataSource->insertNewest();
}

void StorageService::addOxygenSaturation(const OxygenSaturation& oxygenSaturation) {
    {
        std::lock_guard lock(oxygenSaturationsLock());
        saveLastMeasuredOxygenDate(oxygenSaturation.date);
        auto stored = storedOrEmpty(loadWatchOxygenSaturations());
        saveWatchOxygenSaturations(mergeOxygenSaturations(stored, {oxygenSaturation}));
        isChangedOxygenSaturationsData_ = true;
    }
    watchConnectivityService_->transferRecord(oxygenSaturation);
    if (auto dataSource = oxygenSaturationDataSource())
        dataSource->insertNewest();
    reloadActiveComplications();
}

} // namespace watch
