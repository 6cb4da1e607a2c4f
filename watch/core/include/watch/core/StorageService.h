#pragma once

#include "watch/core/HeartRate.h"
#include "watch/core/HeartRateDataSource.h"
#include "watch/core/OxygenSaturation.h"
#include "watch/core/OxygenSaturationDataSource.h"
#include "watch/core/RecordStore.h"
#include "watch/core/WatchConnectivityService.h"
#include "watch/core/WatchConnectivityServiceDelegate.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace watch {

// Owns the watch's two reading lists, one RecordStore each: what the phone sends and what the
// user enters goes into them, manual entries go on to the phone, and every change that a
// list's screen is told of is published as a change event (the watch app reloads the
// complications on it). The names below are the entry points the rest of the watch knows;
// each hands over to the store of its kind.
//
// Threads: the lists change from the WatchConnectivity queues, the health store's queue and
// the main queue, and another process may share the data folder; see RecordStore.
class StorageService final : public WatchConnectivityServiceDelegate,
                             public std::enable_shared_from_this<StorageService> {
public:
    static constexpr std::size_t maximumRecords = 20;
    // Hears a change event with the list it names, on the queue that told the list's screen.
    using ChangeObserver = std::function<void(RecordList list)>;

    // The process-wide store, created on first use (creating the phone link, which activates
    // the session) and never released.
    static StorageService& shared();

    // A store on a link of its own, for tests; registers itself as the link's delegate.
    static std::shared_ptr<StorageService> make(std::shared_ptr<WatchConnectivityService> link);

    WatchConnectivityService& watchConnectivityService() const { return *watchConnectivityService_; }

    // The list of one kind of reading.
    template <class Record> RecordStore<Record>& records() {
        if constexpr (std::is_same_v<Record, OxygenSaturation>)
            return oxygenSaturations_;
        else
            return heartRates_;
    }

    // Every later change event goes to the observer too.
    void addChangeObserver(ChangeObserver observer);

    std::shared_ptr<OxygenSaturationDataSource> oxygenSaturationDataSource() const {
        return oxygenSaturations_.dataSource();
    }
    void setOxygenSaturationDataSource(std::weak_ptr<OxygenSaturationDataSource> dataSource) {
        oxygenSaturations_.setDataSource(std::move(dataSource));
    }
    std::shared_ptr<HeartRateDataSource> heartRateDataSource() const { return heartRates_.dataSource(); }
    void setHeartRateDataSource(std::weak_ptr<HeartRateDataSource> dataSource) {
        heartRates_.setDataSource(std::move(dataSource));
    }
    bool isChangedHeartRateData() const { return heartRates_.isChanged(); }
    bool isChangedOxygenSaturationsData() const { return oxygenSaturations_.isChanged(); }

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

    static std::vector<HeartRate> mergeHeartRates(const std::vector<HeartRate>& stored,
                                                  const std::vector<HeartRate>& added) {
        return RecordStore<HeartRate>::merge(stored, added);
    }
    static std::vector<OxygenSaturation> mergeOxygenSaturations(const std::vector<OxygenSaturation>& stored,
                                                                const std::vector<OxygenSaturation>& added) {
        return RecordStore<OxygenSaturation>::merge(stored, added);
    }

    // Removes "lastMeasuredOxygenDate" (a watch face was added), in one step of the value store.
    void removeLastMeasuredOxygenDate();

private:
    explicit StorageService(std::shared_ptr<WatchConnectivityService> link);
    template <class Record> void add(const Record& record);

    // Shared with the stores' handlers, which may run on the main queue after this object.
    struct Observers {
        std::mutex mutex;
        std::vector<ChangeObserver> list;
        void publish(RecordList list);
    };

    std::shared_ptr<WatchConnectivityService> watchConnectivityService_;
    std::shared_ptr<Observers> observers_;
    RecordStore<OxygenSaturation> oxygenSaturations_;
    RecordStore<HeartRate> heartRates_;
};

} // namespace watch
