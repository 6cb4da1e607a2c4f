#pragma once

#include "watch/core/HeartRate.h"
#include "watch/core/HeartRateDataSource.h"
#include "watch/core/OxygenSaturation.h"
#include "watch/core/OxygenSaturationDataSource.h"
#include "watch/core/WatchConnectivityService.h"
#include "watch/core/WatchConnectivityServiceDelegate.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace watch {

// Owns the watch's two reading lists: merges what the phone sends and what the user enters
// into the stored lists (newest first, at most 20, one record per id), writes them back to the
// value store, raises a change flag per list, forwards manual entries to the phone and tells
// the screen showing a list what changed.
//
// Threads: the lists change from the WatchConnectivity queues, the health store's queue and
// the main queue. Every operation on a list holds that list's lock from its first load to its
// save, so no two load-merge-saves of one list interleave and the loads of one operation see
// the same list. The locks are process-wide, as the stored lists are. Screen callbacks and complication
// reloads of the phone-link path are dispatched to the main queue after the lock is released; the manual
// additions run on the main queue and call them directly.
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

    // Set by this store and the health-store intake; only the history tables clear them.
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

    // One load-change-save of a stored list under that list's lock, for writers outside this
    // store (the health-store intake). The change gets the stored list, empty when absent.
    void updateHeartRates(const std::function<std::vector<HeartRate>(std::vector<HeartRate>)>& change);
    void updateOxygenSaturations(
        const std::function<std::vector<OxygenSaturation>(std::vector<OxygenSaturation>)>& change);

    // Runs the body under the blood-oxygen list's lock, which also covers
    // "lastMeasuredOxygenDate", for readers and writers of that date outside this store (the
    // value alerts), so that their read and write of it never straddle a change of ours.
    static void withOxygenSaturationsLocked(const std::function<void()>& body);

    // Asks ClockKit to reload every active complication, in the order given.
    static void reloadActiveComplications();

private:
    explicit StorageService(std::shared_ptr<WatchConnectivityService> link)
        : watchConnectivityService_(std::move(link)) {}

    // Dispatches a screen callback to the main queue; it finds the data source registered
    // when it runs.
    void onMainWithOxygenSaturationDataSource(std::function<void(OxygenSaturationDataSource&)> call,
                                              bool reloadComplications);
    void onMainWithHeartRateDataSource(std::function<void(HeartRateDataSource&)> call);

    std::shared_ptr<WatchConnectivityService> watchConnectivityService_;

    mutable std::mutex dataSourceMutex_;
    std::weak_ptr<OxygenSaturationDataSource> oxygenSaturationDataSource_;
    std::weak_ptr<HeartRateDataSource> heartRateDataSource_;

    std::atomic<bool> isChangedHeartRateData_{false};
    std::atomic<bool> isChangedOxygenSaturationsData_{false};
};

} // namespace watch
