#include "watch/core/RecordStore.h"

#include "watch/core/WatchValueStore.h"

#include "dispatch/Dispatch.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_set>

namespace watch {

namespace {

template <class Record>
std::optional<std::size_t> positionOf(const std::vector<Record>& records, const std::string& id) {
    for (std::size_t position = 0; position < records.size(); ++position)
        if (records[position].id == id)
            return position;
    return std::nullopt;
}

// The first record of the list as it stands, for "lastMeasuredOxygenDate".
template <class Record> std::optional<foundation::Date> firstDate(const std::vector<Record>& records) {
    return records.empty() ? std::nullopt : std::optional(records.front().date);
}

} // namespace

template <class Record> struct RecordStore<Record>::State {
    explicit State(ChangeHandler handler)
        : changed(std::move(handler)) {}

    ChangeHandler changed;
    std::atomic<bool> isChanged{false};
    mutable std::mutex mutex;
    std::weak_ptr<DataSource> dataSource;
};

template <class Record>
RecordStore<Record>::RecordStore(ChangeHandler changed)
    : state_(std::make_shared<State>(std::move(changed))) {}

template <class Record> std::vector<Record> RecordStore<Record>::records() const {
    return loadWatchRecords<Record>().value_or(std::vector<Record>{});
}

template <class Record> bool RecordStore<Record>::isChanged() const {
    return state_->isChanged.load();
}

template <class Record> void RecordStore<Record>::setChanged(bool changed) {
    state_->isChanged.store(changed);
}

template <class Record> auto RecordStore<Record>::dataSource() const -> std::shared_ptr<DataSource> {
    std::lock_guard lock(state_->mutex);
    return state_->dataSource.lock();
}

template <class Record> void RecordStore<Record>::setDataSource(std::weak_ptr<DataSource> dataSource) {
    std::lock_guard lock(state_->mutex);
    state_->dataSource = std::move(dataSource);
}

template <class Record>
std::vector<Record> RecordStore<Record>::merge(const std::vector<Record>& stored,
                                               const std::vector<Record>& added) {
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
    if (merged.size() > maximumRecords)
        merged.resize(maximumRecords);
    return merged;
}

// The screen's call and the change event run on the main queue, after the step; the screen
// registered when they run is told.
template <class Record> void RecordStore<Record>::tellOnMain(std::function<void(DataSource&)> call) {
    dispatch::mainQueue().async([weakState = std::weak_ptr<State>(state_), call = std::move(call)] {
        auto state = weakState.lock();
        if (!state)
            return;
        std::shared_ptr<DataSource> dataSource;
        {
            std::lock_guard lock(state->mutex);
            dataSource = state->dataSource.lock();
        }
        if (dataSource)
            call(*dataSource);
        if (state->changed)
            state->changed(list);
    });
}

template <class Record> void RecordStore<Record>::tellNow(const std::function<void(DataSource&)>& call) {
    if (auto screen = dataSource())
        call(*screen);
    if (state_->changed)
        state_->changed(list);
}

template <class Record> void RecordStore<Record>::receiveList(const std::vector<Record>& received) {
    bool changed = false;
    updateWatchRecords<Record>([&](StoredRecords<Record>& stored) {
        // Unchanged means the same ids in the same order; values are not compared.
        if (received == stored.records)
            return false;
        stored.records = merge(stored.records, received);
        // The first record as the phone sent it, not the newest after the merge.
        if constexpr (RecordKind<Record>::tracksLastMeasuredDate)
            stored.lastMeasuredOxygenDate = firstDate(received);
        changed = true;
        return true;
    });
    if (!changed)
        return;
    setChanged(true);
    tellOnMain([](DataSource& dataSource) { dataSource.reload(); });
}

namespace {

// Merges one record in, in one step; true when it is new and now the newest of the list.
template <class Record> bool storeOne(const Record& record) {
    bool newest = false;
    updateWatchRecords<Record>([&](StoredRecords<Record>& stored) {
        // Before the merge, whatever it keeps.
        if constexpr (RecordKind<Record>::tracksLastMeasuredDate)
            stored.lastMeasuredOxygenDate = record.date;
        const bool known = positionOf(stored.records, record.id).has_value();
        stored.records = RecordStore<Record>::merge(stored.records, {record});
        newest = !known && stored.records.front().id == record.id;
        return true;
    });
    return newest;
}

// A new row goes on top only for a record that is new and now the newest; any other (dropped
// by the merge, or placed below the newest) makes the screen rebuild rather than show the
// newest row twice.
template <class DataSource> void tellStored(DataSource& dataSource, bool newest) {
    if (newest)
        dataSource.insertNewest();
    else
        dataSource.reload();
}

} // namespace

template <class Record> void RecordStore<Record>::receiveRecord(const Record& record) {
    const bool newest = storeOne(record);
    setChanged(true);
    tellOnMain([newest](DataSource& dataSource) { tellStored(dataSource, newest); });
}

template <class Record>
void RecordStore<Record>::add(const Record& record, const std::function<void(const Record&)>& send) {
    const bool newest = storeOne(record);
    setChanged(true);
    if (send)
        send(record);
    tellNow([newest](DataSource& dataSource) { tellStored(dataSource, newest); });
}

template <class Record> void RecordStore<Record>::remove(const std::string& id) {
    std::optional<std::size_t> position;
    updateWatchRecords<Record>([&](StoredRecords<Record>& stored) {
        position = positionOf(stored.records, id);
        if (!position)
            return false;
        stored.records.erase(stored.records.begin() + static_cast<std::ptrdiff_t>(*position));
        if constexpr (RecordKind<Record>::tracksLastMeasuredDate)
            stored.lastMeasuredOxygenDate = firstDate(stored.records);
        return true;
    });
    if (!position)
        return;
    // Raised as for an insertion, so that a page that was away rebuilds its rows.
    setChanged(true);
    tellOnMain([position = *position](DataSource& dataSource) { dataSource.remove(position); });
}

template <class Record>
HealthDelivery<Record> RecordStore<Record>::takeHealthDelivery(std::optional<foundation::Date> newestSample,
                                                               const std::vector<Record>& records) {
    HealthDelivery<Record> result;
    updateWatchRecords<Record>([&](StoredRecords<Record>& stored) {
        result = {};
        if constexpr (RecordKind<Record>::tracksLastMeasuredDate) {
            // A first delivery only sets the mark: it raises no alert.
            if (!stored.lastMeasuredOxygenDate)
                stored.lastMeasuredOxygenDate = newestSample.value_or(foundation::Date::now());
            if (newestSample && *newestSample > *stored.lastMeasuredOxygenDate) {
                stored.lastMeasuredOxygenDate = *newestSample;
                result.isNewestValue = true;
            }
        }
        if (stored.records.empty() || !newestSample)
            return false;
        if (stored.records.front().date >= *newestSample) {
            result.shown = stored.records.front();
            return false;
        }
        if (records.empty())
            return false;
        stored.records = merge(stored.records, records);
        result.merged = true;
        result.shown = records.front();
        return true;
    });
    if (result.merged)
        setChanged(true);
    return result;
}

template class RecordStore<OxygenSaturation>;
template class RecordStore<HeartRate>;

} // namespace watch
