/*
 * Feeds the watch's own heart-rate and blood-oxygen samples into the record store. Start records
 * the display, asks for health access and runs one anchored query per type, limited to this
 * device. Each delivery is sorted newest first and merged in one store step. The shown record is
 * posted to the display on the main queue, and a blood-oxygen delivery whose newest sample is new
 * raises the alerts. The mutex guards the display and the query map, because deliveries arrive off
 * the main thread.
 */
#include "watch/app/HealthIntake.h"

#include "watch/app/ValueNotifications.h"
#include "watch/core/WatchValueStore.h"

#include "dispatch/Dispatch.h"
#include "foundation/Console.h"
#include "foundation/Description.h"
#include "foundation/Value.h"

#include <set>
#include <type_traits>
#include <vector>

namespace watch {

using healthkit::HKQuantityType;

HealthIntake::HealthIntake(StorageService& storageService)
    : storageService_(storageService)
    , healthStore_(std::make_shared<healthkit::HKHealthStore>()) {}

HealthIntake& HealthIntake::shared() {
    // Never released; the static's initialisation makes concurrent first use safe.
    static auto* instance = new std::shared_ptr<HealthIntake>(make(StorageService::shared()));
    return **instance;
}

std::shared_ptr<HealthIntake> HealthIntake::make(StorageService& storageService) {
    // The constructor is private, so every instance is owned by a shared_ptr, which weak_from_this
    // needs.
    return std::shared_ptr<HealthIntake>(new HealthIntake(storageService));
}

HealthIntake::~HealthIntake() {
    // Stops each running query; a handler that runs afterwards finds its weak pointer expired.
    for (const auto& [identifier, query] : queries_)
        healthStore_->stopQuery(query);
}

std::weak_ptr<HealthIntakeDisplay> HealthIntake::display() const {
    std::lock_guard lock(mutex_);
    return display_;
}

void HealthIntake::start(std::weak_ptr<HealthIntakeDisplay> display) {
    {
        std::lock_guard lock(mutex_);
        // A later start replaces the display, while the queries started the first time keep
        // running.
        display_ = std::move(display);
    }
    requestHealthAuthorization();
    startAnchoredQuery(healthkit::HKQuantityTypeIdentifierOxygenSaturation);
    startAnchoredQuery(healthkit::HKQuantityTypeIdentifierHeartRate);

    // The settings are only printed here; the alerts read them again on each delivery.
    const auto settings = AlertSettings::stored();
    auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
    foundation::print(foundation::description(foundation::Value(settings.dangerousValueOxygen)) +
                      " isDangerousValueOxygen");
    foundation::print(flag(settings.isWatchDangerousValueSwitcher) + " isWatchDangerousValueSwitcher");
    foundation::print(flag(settings.isWatchEveryNewValue) + " isWatchEveryNewValue");
}

void HealthIntake::requestHealthAuthorization() {
    std::set<HKQuantityType> types{
        *HKQuantityType::quantityTypeForIdentifier(healthkit::HKQuantityTypeIdentifierOxygenSaturation),
        *HKQuantityType::quantityTypeForIdentifier(healthkit::HKQuantityTypeIdentifierHeartRate)};
    // The answer changes nothing: a refused store simply delivers nothing.
    healthStore_->requestAuthorization(types, types, [](bool, std::optional<healthkit::HKError>) {});
}

void HealthIntake::startAnchoredQuery(const std::string& quantityTypeIdentifier) {
    // An identifier that the platform does not know starts nothing.
    auto type = HKQuantityType::quantityTypeForIdentifier(quantityTypeIdentifier);
    if (!type)
        return;
    std::lock_guard lock(mutex_);
    // A second query of a type would hand every later sample over twice.
    if (queries_.contains(quantityTypeIdentifier))
        return;
    const bool isOxygen = quantityTypeIdentifier == healthkit::HKQuantityTypeIdentifierOxygenSaturation;
    std::weak_ptr<HealthIntake> weakSelf = weak_from_this();
    // The same handler serves the initial results and the later updates. It holds the intake
    // weakly, so a query left running cannot keep the intake alive.
    auto handler = [weakSelf,
                    isOxygen](healthkit::HKAnchoredObjectQuery&, std::optional<healthkit::HKSamples> added,
                              std::optional<healthkit::HKSamples>, std::optional<healthkit::HKQueryAnchor>,
                              std::optional<healthkit::HKError>) {
        if (!added)
            return;
        QuantitySamples samples;
        for (const auto& sample : *added) {
            auto quantitySample = std::dynamic_pointer_cast<const healthkit::HKQuantitySample>(sample);
            if (!quantitySample)
                return; // one sample of another kind drops the whole delivery
            samples.push_back(std::move(quantitySample));
        }
        // The intake may be gone by the time a delivery arrives; the samples are then dropped.
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (isOxygen)
            self->handleOxygenSaturationSamples(samples);
        else
            self->handleHeartRateSamples(samples);
    };
    auto query = std::make_shared<healthkit::HKAnchoredObjectQuery>(
        *type, healthkit::HKQuery::predicateForObjectsFromDevices({healthkit::HKDevice::localDevice()}),
        std::nullopt, healthkit::HKAnchoredObjectQuery::HKObjectQueryNoLimit, handler);
    query->setUpdateHandler(handler);

    // Recorded before execution, so a second start of this type sees it under the lock.
    queries_[quantityTypeIdentifier] = query;
    healthStore_->executeQuery(query);
}

void HealthIntake::handleOxygenSaturationSamples(const QuantitySamples& samples) {
    handleSamples<OxygenSaturation>(samples);
}

void HealthIntake::handleHeartRateSamples(const QuantitySamples& samples) {
    handleSamples<HeartRate>(samples);
}

// One delivery is one step of the store: the merge, and for blood oxygen the last-measured date
// and whether the newest sample is new, so one write of the value store.
template <class Record> void HealthIntake::handleSamples(const QuantitySamples& samples) {
    const QuantitySamples sorted = newestFirst(samples);
    // An empty delivery passes no date to the store.
    const auto newest = sorted.empty() ? std::nullopt : std::optional(sorted.front()->startDate());
    const auto delivery =
        storageService_.records<Record>().takeHealthDelivery(newest, recordsFromSamples<Record>(sorted));
    if (delivery.shown)
        show(*delivery.shown);
    // The alerts do not depend on what the merge did.
    if constexpr (std::is_same_v<Record, OxygenSaturation>)
        if (delivery.isNewestValue)
            alertOnNewestOxygenSaturation(*sorted.front(), AlertSettings::stored());
}

template <class Record> void HealthIntake::show(const Record& record) {
    // The display is read when show is called, not when the block runs; a display released in
    // between shows nothing.
    dispatch::mainQueue().async([display = display(), record] {
        auto shown = display.lock();
        if (!shown)
            return;
        if constexpr (std::is_same_v<Record, OxygenSaturation>)
            shown->showOxygenSaturation(record);
        else
            shown->showHeartRate(record);
    });
}

} // namespace watch
