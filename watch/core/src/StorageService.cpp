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
template <class Record> std::mutex& listLock() {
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

template <class Record> std::vector<Record> storedOrEmpty() {
    return loadWatchRecords<Record>().value_or(std::vector<Record>{});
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
    {
        std::lock_guard lock(listLock<Record>());
        auto stored = storedOrEmpty<Record>();
        // Unchanged means the same ids in the same order; values are not compared.
        if (received == stored)
            return;
        saveWatchRecords<Record>(merge(stored, received));
        changedFlag<Record>() = true;
        // The first record as the phone sent it, not the newest after the merge.
        if constexpr (RecordKind<Record>::tracksLastMeasuredDate)
            saveLastMeasuredOxygenDate(received.empty() ? std::nullopt
                                                        : std::optional(received.front().date));
    }
    onMainWithDataSource<Record>([](DataSource<Record>& dataSource) { dataSource.reload(); });
}

template <class Record> void StorageService::receiveRecord(const Record& record) {
    {
        std::lock_guard lock(listLock<Record>());
        // Before the merge, whatever it keeps.
        if constexpr (RecordKind<Record>::tracksLastMeasuredDate)
            saveLastMeasuredOxygenDate(record.date);
        saveWatchRecords<Record>(merge(storedOrEmpty<Record>(), {record}));
        changedFlag<Record>() = true;
    }
    onMainWithDataSource<Record>([](DataSource<Record>& dataSource) { dataSource.insertNewest(); });
}

template <class Record> void StorageService::removeRecord(const std::string& id) {
    std::size_t position = 0;
    {
        std::lock_guard lock(listLock<Record>());
        auto stored = storedOrEmpty<Record>();
        auto found = positionOf(stored, id);
        if (!found)
            return;
        position = *found;
        stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(position));
        saveWatchRecords<Record>(stored);
        if constexpr (RecordKind<Record>::tracksLastMeasuredDate)
            saveLastMeasuredOxygenDate(stored.empty() ? std::nullopt : std::optional(stored.front().date));
    }
    onMainWithDataSource<Record>([position](DataSource<Record>& dataSource) { dataSource.remove(position); });
}

template <class Record> void StorageService::addRecord(const Record& record) {
    {
        std::lock_guard lock(listLock<Record>());
        if constexpr (RecordKind<Record>::tracksLastMeasuredDate)
            saveLastMeasuredOxygenDate(record.date);
        saveWatchRecords<Record>(merge(storedOrEmpty<Record>(), {record}));
        changedFlag<Record>() = true;
    }
    watchConnectivityService_->transferRecord(record);
    if (auto dataSource = this->dataSource<Record>())
        dataSource->insertNewest();
    if constexpr (RecordKind<Record>::reloadsComplications)
        reloadActiveComplications();
}

template <class Record>
HealthMerge<Record> StorageService::mergeHealth(foundation::Date newestSample,
                                                const std::vector<Record>& records) {
    std::lock_guard lock(listLock<Record>());
    const auto stored = storedOrEmpty<Record>();
    if (stored.empty())
        return {};
    if (stored.front().date >= newestSample)
        return {false, stored.front()};
    if (records.empty())
        return {};
    saveWatchRecords<Record>(merge(stored, records));
    changedFlag<Record>() = true;
    return {true, records.front()};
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
    std::lock_guard lock(listLock<OxygenSaturation>());
    if (!loadLastMeasuredOxygenDate())
        saveLastMeasuredOxygenDate(date);
}

void StorageService::removeLastMeasuredOxygenDate() {
    std::lock_guard lock(listLock<OxygenSaturation>());
    saveLastMeasuredOxygenDate(std::nullopt);
}

bool StorageService::moveLastMeasuredOxygenDateForward(foundation::Date sampleDate) {
    std::lock_guard lock(listLock<OxygenSaturation>());
    if (sampleDate <= loadLastMeasuredOxygenDate().value_or(foundation::Date::now()))
        return false;
    saveLastMeasuredOxygenDate(sampleDate);
    return true;
}

} // namespace watch
