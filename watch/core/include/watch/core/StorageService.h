#pragma once

#include "watch/core/HeartRate.h"
#include "watch/core/HeartRateDataSource.h"
#include "watch/core/OxygenSaturation.h"
#include "watch/core/OxygenSaturationDataSource.h"
#include "watch/core/RecordKind.h"
#include "watch/core/WatchConnectivityService.h"
#include "watch/core/WatchConnectivityServiceDelegate.h"

#include "foundation/Date.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

namespace watch {

// Owns the watch's two reading lists: merges what the phone sends and what the user enters
// into the stored lists (newest first, at most 20, one record per id), writes them back to the
// value store, raises a change flag per list, forwards manual entries to the phone and tells
// the screen showing a list what changed.
//
// Threads and processes: the lists change from the WatchConnectivity queues, the health store's
// queue and the main queue, and another process may share the data folder. Every operation on
// a list is one updateWatchRecords step: the load, the merge and the save run under the user
// defaults' locks (this process's and the file's), so no two load-merge-saves interleave, in
// this process or across processes, and "lastMeasuredOxygenDate" changes in the same step.
// Writers elsewhere (the health-store intake, the value alerts) call its whole-step operations. Screen callbacks and
// complication reloads of the phone-link path are dispatched to the main queue after the lock
// is released; the manual additions run on the main queue and call them directly.
//
// Both kinds of record go through one generic piece for each operation; the names per kind are
// thin entry points.
// What merging a delivery of health-store records found.
template <class Record> struct HealthMerge {
    // The records went into the stored list.
    bool merged = false;
    // What to show now: the newest merged record, or the stored newest record when it is not
    // older than the delivery; nothing when the stored list is empty.
    std::optional<Record> shown;
};

class StorageService final : public WatchConnectivityServiceDelegate,
                             public std::enable_shared_from_this<StorageService> {
public:
    static constexpr std::size_t maximumRecords = 20;

    // The process-wide store, created on first use (creating the phone link, which activates
    // the session) and never released.
    static StorageService& shared();

    // A store on a link of its own, for tests; registers itself as the link's delegate.
    static std::shared_ptr<StorageService> make(std::shared_ptr<WatchConnectivityService> link);

    WatchConnectivityService& watchConnectivityService() const { return *watchConnectivityService_; }

    // Held weakly: a screen registers itself while active; the last one registered is told.
    std::shared_ptr<OxygenSaturationDataSource> oxygenSaturationDataSource() const;
    void setOxygenSaturationDataSource(std::weak_ptr<OxygenSaturationDataSource> dataSource);
    std::shared_ptr<HeartRateDataSource> heartRateDataSource() const;
    void setHeartRateDataSource(std::weak_ptr<HeartRateDataSource> dataSource);

    // Set by this store (also for the health-store intake); only the history tables clear them.
    bool isChangedHeartRateData() const { return isChangedHeartRateData_.load(); }
    void setChangedHeartRateData(bool changed) { isChangedHeartRateData_.store(changed); }
    bool isChangedOxygenSaturationsData() const { return isChangedOxygenSaturationsData_.load(); }
    void setChangedOxygenSaturationsData(bool changed) { isChangedOxygenSaturationsData_.store(changed); }

    // From the phone link, on its queue.
    void didReceiveHeartRates(const std::vector<HeartRate>& heartRates) override;
    void didReceiveOxygenSaturations(const std::vector<OxygenSaturation>& oxygenSaturations) override;
    void didReceiveHeartRate(const HeartRate& heartRate) override;
    void didReceiveOxygenSaturation(const OxygenSaturation& oxygenSaturation) override;
    void didRemoveOxygenSaturation(const std::string& id) override;
    void didRemoveHeartRate(const std::string& id) override;

    // Manual entry, on the main queue: store, send to the phone, tell the screen at once.
    void addHeartRate(const HeartRate& heartRate);
    void addOxygenSaturation(const OxygenSaturation& oxygenSaturation);

    // Union by id in which the stored record wins, then newest first, cut to the 20 newest.
    static std::vector<HeartRate> mergeHeartRates(const std::vector<HeartRate>& stored,
                                                  const std::vector<HeartRate>& added);
    static std::vector<OxygenSaturation> mergeOxygenSaturations(const std::vector<OxygenSaturation>& stored,
                                                                const std::vector<OxygenSaturation>& added);

    // The health-store intake's step, in one hold of the list's lock: records are never merged
    // into an empty list, nor when the stored newest record is not older than the delivery's
    // newest sample; otherwise they are merged, saved and the change flag set. No screen or
    // complication is told.
    HealthMerge<HeartRate> mergeHealthHeartRates(foundation::Date newestSample,
                                                 const std::vector<HeartRate>& records);
    HealthMerge<OxygenSaturation> mergeHealthOxygenSaturations(foundation::Date newestSample,
                                                               const std::vector<OxygenSaturation>& records);

    // "lastMeasuredOxygenDate" for the intake and the value alerts, each a whole step under the
    // blood-oxygen lock. The first stores the date only when none is stored. The second answers
    // whether a sample of that date is newer than the stored date (now when none is stored) and,
    // when it is, stores it: of two deliveries of one sample only one hears yes.
    void setLastMeasuredOxygenDateIfAbsent(foundation::Date date);
    bool moveLastMeasuredOxygenDateForward(foundation::Date sampleDate);
    // Removes the date (a watch face was added), in one hold of the same lock.
    void removeLastMeasuredOxygenDate();

    // Asks ClockKit to reload every active complication, in the order given.
    static void reloadActiveComplications();

private:
    explicit StorageService(std::shared_ptr<WatchConnectivityService> link)
        : watchConnectivityService_(std::move(link)) {}

    template <class Record> using DataSource = typename RecordKind<Record>::DataSource;
    template <class Record> std::atomic<bool>& changedFlag();
    template <class Record> std::shared_ptr<DataSource<Record>> dataSource() const;
    template <class Record> void setDataSource(std::weak_ptr<DataSource<Record>> dataSource);

    template <class Record> void receiveList(const std::vector<Record>& received);
    // True when the record is new and now the newest of its list.
    template <class Record> bool storeRecord(const Record& record);
    template <class Record> static void tellStored(DataSource<Record>& dataSource, bool newest);
    template <class Record> void receiveRecord(const Record& record);
    template <class Record> void removeRecord(const std::string& id);
    template <class Record> void addRecord(const Record& record);
    template <class Record>
    HealthMerge<Record> mergeHealth(foundation::Date newestSample, const std::vector<Record>& records);
    // Dispatches a screen callback to the main queue; it finds the data source registered
    // when it runs. Blood-oxygen callbacks are followed by a complication reload.
    template <class Record, class Call> void onMainWithDataSource(Call call);

    std::shared_ptr<WatchConnectivityService> watchConnectivityService_;

    mutable std::mutex dataSourceMutex_;
    std::tuple<std::weak_ptr<OxygenSaturationDataSource>, std::weak_ptr<HeartRateDataSource>> dataSources_;

    std::atomic<bool> isChangedHeartRateData_{false};
    std::atomic<bool> isChangedOxygenSaturationsData_{false};
};

} // namespace watch
