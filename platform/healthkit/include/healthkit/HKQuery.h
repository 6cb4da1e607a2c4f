#pragma once

#include "healthkit/HKDevice.h"
#include "healthkit/HKQuantityType.h"
#include "healthkit/HKSample.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace healthkit {

// Which samples a query sees. The description says what it tests, for the record.
struct HKPredicate {
    std::function<bool(const HKSample&)> evaluate;
    std::string description;
};

class HKQuery {
public:
    virtual ~HKQuery() = default;

    // Only samples recorded by one of these devices.
    static HKPredicate predicateForObjectsFromDevices(const std::vector<HKDevice>& devices);
};

// An error a query reports. Nothing here fails, but the handler has the slot.
struct HKError {
    std::string localizedDescription;
};

using HKSamples = std::vector<std::shared_ptr<const HKSample>>;
using HKQueryAnchor = std::size_t;

// Delivers the samples of one type that match its predicate: first all stored ones, then, when
// an update handler is set, each later addition. The anchor counts samples of the store.
class HKAnchoredObjectQuery final : public HKQuery {
public:
    static constexpr std::size_t HKObjectQueryNoLimit = 0;

    using Handler = std::function<void(HKAnchoredObjectQuery& query, std::optional<HKSamples> addedObjects,
                                       std::optional<HKSamples> deletedObjects,
                                       std::optional<HKQueryAnchor> newAnchor, std::optional<HKError> error)>;

    HKAnchoredObjectQuery(HKQuantityType type, std::optional<HKPredicate> predicate,
                          std::optional<HKQueryAnchor> anchor, std::size_t limit, Handler resultsHandler)
        : type_(std::move(type))
        , predicate_(std::move(predicate))
        , anchor_(anchor)
        , limit_(limit)
        , resultsHandler_(std::move(resultsHandler)) {}

    void setUpdateHandler(Handler handler) { updateHandler_ = std::move(handler); }

    const HKQuantityType& objectType() const { return type_; }
    const std::optional<HKPredicate>& predicate() const { return predicate_; }
    std::optional<HKQueryAnchor> anchor() const { return anchor_; }
    std::size_t limit() const { return limit_; }
    const Handler& resultsHandler() const { return resultsHandler_; }
    const Handler& updateHandler() const { return updateHandler_; }

    // Set once a store stopped the query; its handlers are not called after that.
    bool isStopped() const { return stopped_.load(); }

private:
    friend class HKHealthStore;

    HKQuantityType type_;
    std::optional<HKPredicate> predicate_;
    std::optional<HKQueryAnchor> anchor_;
    std::size_t limit_;
    Handler resultsHandler_;
    Handler updateHandler_;
    std::atomic<bool> stopped_{false};
};

} // namespace healthkit
