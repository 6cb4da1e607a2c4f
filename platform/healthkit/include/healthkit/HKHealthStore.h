#pragma once

#include "healthkit/HKQuantityType.h"
#include "healthkit/HKQuery.h"
#include "healthkit/HKSample.h"

#include "dispatch/Dispatch.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace healthkit {

// The watch's health database. Every HKHealthStore object reads the same process-wide store of
// samples. Each object runs its query handlers on a serial queue of its own, so the handlers of
// two store objects can run at the same time, as on the watch. A running query keeps its
// store's queue alive: it runs until stopQuery, and outlives the object that ran it.
//
// Samples come in through add(), which a program or a test calls to play the watch's sensors.
// Authorisation requests and executed queries are recorded in order; the authorisation answer
// is set with setAuthorizationAnswer (granted by default). Safe to use from any thread.
class HKHealthStore {
public:
    HKHealthStore();
    ~HKHealthStore();
    HKHealthStore(const HKHealthStore&) = delete;
    HKHealthStore& operator=(const HKHealthStore&) = delete;

    using AuthorizationCompletion = std::function<void(bool success, std::optional<HKError> error)>;
    // The completion runs on this store's queue.
    void requestAuthorization(const std::set<HKQuantityType>& toShare, const std::set<HKQuantityType>& read,
                              AuthorizationCompletion completion);

    // Starts the query: its results handler gets every stored sample of its type that matches,
    // oldest first, and its update handler (when set) each later delivery that holds a match.
    void executeQuery(std::shared_ptr<HKAnchoredObjectQuery> query);

    // Ends a running query, whichever store object ran it: it gets no later delivery, and
    // deliveries already queued for it never reach its handlers. A handler already running
    // finishes. Stopping a query that is not running does nothing.
    void stopQuery(const std::shared_ptr<HKAnchoredObjectQuery>& query);

    // Plays a delivery of the sensors: stores the samples, then hands each running query the
    // ones that match it, on the queue of the store that runs it. Returns how many queries
    // were handed samples.
    static std::size_t add(const HKSamples& samples);

    static void setAuthorizationAnswer(bool success, std::optional<HKError> error = std::nullopt);

    // What the stores were asked, one line per call, in order: "requestAuthorization share: [...]
    // read: [...]", "executeQuery HKAnchoredObjectQuery <type> predicate: <...> anchor: none
    // limit: 0" and "stopQuery HKAnchoredObjectQuery <type>". Taking leaves the record empty.
    static std::vector<std::string> takeRecord();

    // Forgets stored samples, running queries, the record and the answer, for tests. Handlers
    // already queued still run.
    static void reset();

private:
    std::shared_ptr<dispatch::SerialQueue> queue_;
};

} // namespace healthkit
