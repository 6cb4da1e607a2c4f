#pragma once

#include "watch/core/RecordKind.h"

#include "foundation/Date.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace watch {

// What one delivery of health-store records did.
template <class Record> struct HealthDelivery {
    // The records went into the stored list.
    bool merged = false;
    // What to show now: the newest merged record, or the stored newest record when it is not
    // older than the delivery; nothing when the stored list is empty.
    std::optional<Record> shown;
    // Blood oxygen only: the delivery's newest sample is later than every value considered
    // before, and "lastMeasuredOxygenDate" has moved to it. At most one delivery of a sample
    // hears yes.
    bool isNewestValue = false;
};

// One list of readings: the stored list (newest first, at most 20, one record per id), its
// change flag, the screen registered to show it, and every change made to it. Each change is
// one step of the value store under its locks (this process's and the file's), so no two
// load-merge-saves interleave, here or in another process, and "lastMeasuredOxygenDate" moves
// in the same step.
//
// After a change the registered screen is told (remove a row, insert the newest row, reload
// all rows) and then a change event is published: on the main queue for what the phone sent,
// at once for a manual entry, which runs on the main queue. Health-store deliveries tell
// nobody; the flag carries them to the history pages.
template <class Record> class RecordStore {
public:
    using DataSource = typename RecordKind<Record>::DataSource;
    using ChangeHandler = std::function<void(RecordList)>;
    static constexpr std::size_t maximumRecords = 20;
    static constexpr RecordList list = RecordKind<Record>::list;

    // changed hears every change event of this list.
    explicit RecordStore(ChangeHandler changed);

    // The stored list; empty when none is stored or what is stored does not decode.
    std::vector<Record> records() const;

    // Set by every change that adds or removes records; only the history pages clear it.
    bool isChanged() const;
    void setChanged(bool changed);

    // Held weakly: a screen registers itself while active; the last one registered is told.
    std::shared_ptr<DataSource> dataSource() const;
    void setDataSource(std::weak_ptr<DataSource> dataSource);

    // Union by id in which the stored record wins, then newest first, cut to the 20 newest.
    static std::vector<Record> merge(const std::vector<Record>& stored, const std::vector<Record>& added);

    // What the phone sent, on the caller's queue. A list with the stored ids in the stored
    // order changes nothing; a removal of an id not stored neither.
    void receiveList(const std::vector<Record>& received);
    void receiveRecord(const Record& record);
    void remove(const std::string& id);

    // A manual entry, on the main queue: stored, handed to send, then the screen is told at once.
    void add(const Record& record, const std::function<void(const Record&)>& send);

    // One delivery of the health store, with the start date of its newest sample (nothing for
    // an empty delivery) and the records its samples became, newest first. Records go in only
    // beside stored ones and only when the delivery is newer than the stored newest record.
    // For blood oxygen the same step stores the newest sample's date as "lastMeasuredOxygenDate"
    // when none is stored (now for an empty delivery), and answers isNewestValue.
    HealthDelivery<Record> takeHealthDelivery(std::optional<foundation::Date> newestSample,
                                              const std::vector<Record>& records);

private:
    struct State;
    void tellOnMain(std::function<void(DataSource&)> call);
    void tellNow(const std::function<void(DataSource&)>& call);

    std::shared_ptr<State> state_;
};

extern template class RecordStore<OxygenSaturation>;
extern template class RecordStore<HeartRate>;

} // namespace watch
