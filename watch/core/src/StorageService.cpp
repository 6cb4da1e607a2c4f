#include "watch/core/StorageService.h"

#include "watch/core/WatchValueStore.h"

#include "clockkit/CLKComplicationServer.h"
#include "dispatch/Dispatch.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace watch {

namespace {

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

} // namespace

template <> std::atomic<bool>& StorageService::changedFlag<OxygenSaturation>() {
    return isChangedOxygenSaturationsData_;
}
template <> std::atomic<bool>& StorageService::changedFlag<HeartRate>() {
    return isChangedHeartRateData_;
}
template <class Record>
std::shared_ptr<StorageService::DataSource<Record>> StorageService::dataSource() const {
    std::lock_guard lock(dataSourceMutex_);
    return std::get<std::weak_ptr<DataSource<Record>>>(dataSources_).lock();
}

template <class Record> void StorageService::setDataSource(std::weak_ptr<DataSource<Record>> dataSource) {
    std::lock_guard lock(dataSourceMutex_);
    std::get<std::weak_ptr<DataSource<Record>>>(dataSources_) = std::move(dataSource);
}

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
    return dataSource<OxygenSaturation>();
}

void StorageService::setOxygenSaturationDataSource(std::weak_ptr<OxygenSaturationDataSource> dataSource) {
    setDataSource<OxygenSaturation>(std::move(dataSource));
}

std::shared_ptr<HeartRateDataSource> StorageService::heartRateDataSource() const {
    return dataSource<HeartRate>();
}

void StorageService::setHeartRateDataSource(std::weak_ptr<HeartRateDataSource> dataSource) {
    setDataSource<HeartRate>(std::move(dataSource));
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

void StorageService::reloadActiveComplications() {
    auto& server = clockkit::CLKComplicationServer::shared();
    for (const auto& complication :
         server.activeComplications().value_or(std::vector<clockkit::CLKComplication>{}))
        server.reloadTimeline(complication);
}

template <class Record, class Call> void StorageService::onMainWithDataSource(Call call) {
    std::weak_ptr<StorageService> weakSelf = weak_from_this();
    dispatch::mainQueue().async([weakSelf, call = std::move(call)] {
        if (auto self = weakSelf.lock())
            if (auto dataSource = self->dataSource<Record>())
                call(*dataSource);
        if constexpr (RecordKind<Record>::reloadsComplications)
            reloadActiveComplications();
    });
}

template <class Record> void StorageService::receiveList(const std::vector<Record>& received) {
    bool changed = false;
    updateWatchRecords<Record>([&](StoredRecords<Record>& stored) {
        // Unchanged means the same ids in the same order; values are not compared.
        if (received == stored.records)
            return false;
        stored.records = merge(stored.records, received);
        // The first record as the phone sent it, not the newest after the merge.
        if constexpr (RecordKind<Record>::tracksLastMeasuredDate)
            stored.lastMeasuredOxygenDate =
                received.empty() ? std::nullopt : std::optional(received.front().date);
        changed = true;
        return true;
    });
    if (!changed)
        return;
    changedFlag<Record>() = true;
    onMainWithDataSource<Record>([](DataSource<Record>& dataSource) { dataSource.reload(); });
}

template <class Record> bool StorageService::storeRecord(const Record& record) {
    bool newest = false;
    updateWatchRecords<Record>([&](StoredRecords<Record>& stored) {
        // Before the merge, whatever it keeps.
        if constexpr (RecordKind<Record>::tracksLastMeasuredDate)
            stored.lastMeasuredOxygenDate = record.date;
        const bool known = positionOf(stored.records, record.id).has_value();
        stored.records = merge(stored.records, {record});
        newest = !known && stored.records.front().id == record.id;
        return true;
    });
    changedFlag<Record>() = true;
    return newest;
}

// A screen puts a new row on top only for a record that is new and now the newest; any other
// record (dropped by the merge, or placed below the newest) changes rows elsewhere, so the
// screen rebuilds instead of showing the newest twice.
template <class Record> void StorageService::tellStored(DataSource<Record>& dataSource, bool newest) {
    if (newest)
        dataSource.insertNewest();
    else
        dataSource.reload();
}

template <class Record> void StorageService::receiveRecord(const Record& record) {
    const bool newest = storeRecord(record);
    onMainWithDataSource<Record>(
        [newest](DataSource<Record>& dataSource) { tellStored<Record>(dataSource, newest); });
}

template <class Record> void StorageService::removeRecord(const std::string& id) {
    std::optional<std::size_t> position;
    updateWatchRecords<Record>([&](StoredRecords<Record>& stored) {
        position = positionOf(stored.records, id);
        if (!position)
            return false;
        stored.records.erase(stored.records.begin() + static_cast<std::ptrdiff_t>(*position));
        if constexpr (RecordKind<Record>::tracksLastMeasuredDate)
            stored.lastMeasuredOxygenDate =
                stored.records.empty() ? std::nullopt : std::optional(stored.records.front().date);
        return true;
    });
    if (!position)
        return;
    // Raised as for an insertion, so that a screen that was away rebuilds its rows.
    changedFlag<Record>() = true;
    onMainWithDataSource<Record>([position = *position](DataSource<Record>& dataSource) {
        dataSource.remove(position);
    });
}

template <class Record> void StorageService::addRecord(const Record& record) {
    const bool newest = storeRecord(record);
    watchConnectivityService_->transferRecord(record);
    if (auto dataSource = this->dataSource<Record>())
        tellStored<Record>(*dataSource, newest);
    if constexpr (RecordKind<Record>::reloadsComplications)
        reloadActiveComplications();
}

template <class Record>
HealthMerge<Record> StorageService::mergeHealth(foundation::Date newestSample,
                                                const std::vector<Record>& records) {
    HealthMerge<Record> result;
    updateWatchRecords<Record>([&](StoredRecords<Record>& stored) {
        result = {};
        if (stored.records.empty())
            return false;
        if (stored.records.front().date >= newestSample) {
            result = {false, stored.records.front()};
            return false;
        }
        if (records.empty())
            return false;
        stored.records = merge(stored.records, records);
        result = {true, records.front()};
        return true;
    });
    if (result.merged)
        changedFlag<Record>() = true;
    return result;
}

void StorageService::didReceiveHeartRates(const std::vector<HeartRate>& heartRates) {
    receiveList(heartRates);
}

void StorageService::didReceiveOxygenSaturations(const std::vector<OxygenSaturation>& oxygenSaturations) {
    receiveList(oxygenSaturations);
}

void StorageService::didReceiveHeartRate(const HeartRate& heartRate) {
    receiveRecord(heartRate);
}

void StorageService::didReceiveOxygenSaturation(const OxygenSaturation& oxygenSaturation) {
    receiveRecord(oxygenSaturation);
}

void StorageService::didRemoveOxygenSaturation(const std::string& id) {
    removeRecord<OxygenSaturation>(id);
}

void StorageService::didRemoveHeartRate(const std::string& id) {
    removeRecord<HeartRate>(id);
}

void StorageService::addHeartRate(const HeartRate& heartRate) {
    addRecord(heartRate);
}

void StorageService::addOxygenSaturation(const OxygenSaturation& oxygenSaturation) {
    addRecord(oxygenSaturation);
}

HealthMerge<HeartRate> StorageService::mergeHealthHeartRates(foundation::Date newestSample,
                                                             const std::vector<HeartRate>& records) {
    return mergeHealth(newestSample, records);
}

HealthMerge<OxygenSaturation>
StorageService::mergeHealthOxygenSaturations(foundation::Date newestSample,
                                             const std::vector<OxygenSaturation>& records) {
    return mergeHealth(newestSample, records);
}

void StorageService::setLastMeasuredOxygenDateIfAbsent(foundation::Date date) {
    updateLastMeasuredOxygenDate([&](std::optional<foundation::Date>& stored) {
        if (!stored)
            stored = date;
        return true;
    });
}

void StorageService::removeLastMeasuredOxygenDate() {
    updateLastMeasuredOxygenDate([](std::optional<foundation::Date>& stored) {
        stored.reset();
        return true;
    });
}

bool StorageService::moveLastMeasuredOxygenDateForward(foundation::Date sampleDate) {
    bool moved = false;
    updateLastMeasuredOxygenDate([&](std::optional<foundation::Date>& stored) {
        moved = sampleDate > stored.value_or(foundation::Date::now());
        if (moved)
            stored = sampleDate;
        return moved;
    });
    return moved;
}

} // namespace watch
