/*
 * Keeps one process-wide sample store shared by every HKHealthStore object, runs anchored queries
 * against it and logs calls as text lines for tests. executeQuery registers a query with the
 * calling store's serial queue. Each later add filters the new samples for every registered query
 * and queues them on that query's queue, under the same mutex. Queued handlers check the query's
 * stopped flag first, and stopQuery sets that flag under that mutex.
 */
#include "healthkit/HKHealthStore.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace healthkit {

// The description lists names in order, so devices a and b give "devices [a, b]". The predicate
// holds its own copy of the list and rejects every sample without a device, so an empty list
// matches nothing.
HKPredicate HKQuery::predicateForObjectsFromDevices(const std::vector<HKDevice>& devices) {
    std::string description = "devices [";
    for (std::size_t i = 0; i < devices.size(); ++i)
        description += (i ? ", " : "") + devices[i].name;
    description += "]";
    return HKPredicate{[devices](const HKSample& sample) {
                           if (!sample.device())
                               return false;
                           for (const auto& device : devices)
                               if (device == *sample.device())
                                   return true;
                           return false;
                       },
                       description};
}

namespace {

// Holding the queue here keeps deliveries going after the store object that ran the query is gone.
struct RunningQuery {
    std::shared_ptr<HKAnchoredObjectQuery> query;
    std::shared_ptr<dispatch::SerialQueue> queue;
};

// The process-wide sample store behind every HKHealthStore object.
struct Database {
    std::mutex mutex;
    // Samples are kept in order of addition. An anchor n is an index into this list and means the
    // first n samples were already seen.
    HKSamples samples;
    std::vector<RunningQuery> queries;
    std::vector<std::string> record;
    bool authorizationSuccess = true;
    std::optional<HKError> authorizationError;

    static Database& shared() {
        static Database* database = new Database; // never destroyed: queues may outlive statics
        return *database;
    }
};

// A query's predicate, when present, is applied only after the type identifiers agree.
bool matches(const HKAnchoredObjectQuery& query, const HKSample& sample) {
    return sample.sampleTypeIdentifier() == query.objectType().identifier() &&
           (!query.predicate() || query.predicate()->evaluate(sample));
}

// Types are written in the set's own order, and an empty set gives "[]".
std::string typeList(const std::set<HKQuantityType>& types) {
    std::string text = "[";
    bool first = true;
    for (const auto& type : types) {
        text += (first ? "" : ", ") + type.identifier();
        first = false;
    }
    return text + "]";
}

} // namespace

// Each store object has its own queue, so two stores run their handlers on separate queues.
HKHealthStore::HKHealthStore()
    : queue_(std::make_shared<dispatch::SerialQueue>("healthkit.store")) {}

HKHealthStore::~HKHealthStore() {
    // A handler that held the last reference to this store's owner ends it on the store's own
    // queue, which cannot join itself: let another thread end the queue.
    if (queue_ && queue_->isCurrent())
        dispatch::globalQueue().async([queue = std::move(queue_)] {});
}

void HKHealthStore::requestAuthorization(const std::set<HKQuantityType>& toShare,
                                         const std::set<HKQuantityType>& read,
                                         AuthorizationCompletion completion) {
    auto& database = Database::shared();
    bool success;
    std::optional<HKError> error;
    {
        // The answer is copied under the lock, so a later setAuthorizationAnswer does not change a
        // completion already queued.
        std::lock_guard lock(database.mutex);
        database.record.push_back("requestAuthorization share: " + typeList(toShare) +
                                  " read: " + typeList(read));
        success = database.authorizationSuccess;
        error = database.authorizationError;
    }
    // Without a completion the request is only recorded. A completion is queued and never runs
    // inside this call.
    if (completion)
        queue_->async([completion = std::move(completion), success, error] { completion(success, error); });
}

void HKHealthStore::executeQuery(std::shared_ptr<HKAnchoredObjectQuery> query) {
    auto& database = Database::shared();
    HKSamples matching;
    {
        std::lock_guard lock(database.mutex);
        database.record.push_back(
            "executeQuery HKAnchoredObjectQuery " + query->objectType().identifier() +
            " predicate: " + (query->predicate() ? query->predicate()->description : std::string("none")) +
            " anchor: " + (query->anchor() ? std::to_string(*query->anchor()) : std::string("none")) +
            " limit: " + std::to_string(query->limit()));
        // An absent anchor means scanning from the start, and anchor n skips the first n stored
        // samples.
        std::size_t skip = query->anchor().value_or(0);
        for (std::size_t i = skip; i < database.samples.size(); ++i)
            if (matches(*query, *database.samples[i]))
                matching.push_back(database.samples[i]);
        // The first limit matches in storage order are kept, so limit 2 over five matches keeps
        // two.
        if (query->limit() != HKAnchoredObjectQuery::HKObjectQueryNoLimit && matching.size() > query->limit())
            matching.resize(query->limit());
        // The query is registered under the lock that add takes, so a sample added after this call
        // reaches the query only as an update.
        database.queries.push_back({query, queue_});
        // The anchor is the number of stored samples, so rerunning with it skips everything seen
        // here.
        const HKQueryAnchor anchor = database.samples.size();
        queue_->async([query, matching = std::move(matching), anchor] {
            // The flag is checked when the block runs, so a stop before then suppresses the
            // delivery.
            if (query->resultsHandler() && !query->isStopped())
                query->resultsHandler()(*query, matching, HKSamples{}, anchor, std::nullopt);
        });
    }
}

void HKHealthStore::stopQuery(const std::shared_ptr<HKAnchoredObjectQuery>& query) {
    // A null query, or one not running (never run, already stopped, or dropped by reset), records
    // nothing.
    if (!query)
        return;
    auto& database = Database::shared();
    std::vector<RunningQuery> stopped;
    {
        std::lock_guard lock(database.mutex);
        auto running = std::find_if(database.queries.begin(), database.queries.end(),
                                    [&](const RunningQuery& entry) { return entry.query == query; });
        if (running == database.queries.end())
            return;
        // Under the lock, so no delivery queued after this one can slip past the flag.
        query->stopped_ = true;
        database.record.push_back("stopQuery HKAnchoredObjectQuery " + query->objectType().identifier());
        // The entry is moved out so its query and queue references are released after the lock is
        // dropped.
        stopped.push_back(std::move(*running));
        database.queries.erase(running);
    }
    // The query's queue may end here, which waits for its handlers: not under the lock, and
    // not on that queue itself.
    for (auto& entry : stopped)
        if (entry.queue && entry.queue->isCurrent())
            dispatch::globalQueue().async([queue = std::move(entry.queue)] {});
    stopped.clear();
}

// Returns the number of queries handed a delivery, not the number of samples: three matches for
// one query give 1. Queries without an update handler are skipped even when samples match.
std::size_t HKHealthStore::add(const HKSamples& samples) {
    auto& database = Database::shared();
    std::lock_guard lock(database.mutex);
    database.samples.insert(database.samples.end(), samples.begin(), samples.end());
    // The anchor is the new total, so 3 stored plus 3 added gives 6.
    const HKQueryAnchor anchor = database.samples.size();
    std::size_t handed = 0;
    // Queued under the lock, so every query sees the deliveries in the order they were added.
    for (const auto& running : database.queries) {
        if (!running.query->updateHandler())
            continue;
        HKSamples matching;
        for (const auto& sample : samples)
            if (matches(*running.query, *sample))
                matching.push_back(sample);
        if (matching.empty())
            continue;
        ++handed;
        running.queue->async([query = running.query, matching = std::move(matching), anchor] {
            if (!query->isStopped())
                query->updateHandler()(*query, matching, HKSamples{}, anchor, std::nullopt);
        });
    }
    return handed;
}

// The answer applies to every store's later requestAuthorization calls until reset.
void HKHealthStore::setAuthorizationAnswer(bool success, std::optional<HKError> error) {
    auto& database = Database::shared();
    std::lock_guard lock(database.mutex);
    database.authorizationSuccess = success;
    database.authorizationError = std::move(error);
}

// Hands back the log and leaves it empty.
std::vector<std::string> HKHealthStore::takeRecord() {
    auto& database = Database::shared();
    std::lock_guard lock(database.mutex);
    return std::exchange(database.record, {});
}

// Returns to a fresh start: no samples, no running queries, an empty log, and a successful
// authorization answer with no error.
void HKHealthStore::reset() {
    auto& database = Database::shared();
    std::vector<RunningQuery> queries;
    {
        std::lock_guard lock(database.mutex);
        database.samples.clear();
        queries = std::exchange(database.queries, {});
        database.record.clear();
        database.authorizationSuccess = true;
        database.authorizationError.reset();
    }
    // Ending a query's queue waits for its handlers, which may call the store: not under the lock.
    queries.clear();
}

} // namespace healthkit
