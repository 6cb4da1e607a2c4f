#include "watch/app/HealthIntake.h"

#include "watch/app/ValueNotifications.h"
#include "watch/core/WatchValueStore.h"

#include "dispatch/Dispatch.h"
#include "foundation/Console.h"
#include "foundation/Description.h"
#include "foundation/UserDefaults.h"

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
    return std::shared_ptr<HealthIntake>(new HealthIntake(storageService));
}

HealthIntake::~HealthIntake() {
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
        display_ = std::move(display);
    }
    requestHealthAuthorization();
    startAnchoredQuery(healthkit::HKQuantityTypeIdentifierOxygenSaturation);
    startAnchoredQuery(healthkit::HKQuantityTypeIdentifierHeartRate);

    auto& defaults = foundation::UserDefaults::standard();
    const auto limit = defaults.object(keys::iswatchDangerousValueOxygen);
    foundation::print((limit ? foundation::description(*limit) : std::string("0")) +
                      " isDangerousValueOxygen");
    foundation::print(
        std::string(defaults.boolValue(keys::isWatchDangerousValueSwitcher) ? "true" : "false") +
        " isWatchDangerousValueSwitcher");
    foundation::print(std::string(defaults.boolValue(keys::isWatchEveryNewValue) ? "true" : "false") +
                      " isWatchEveryNewValue");
}

void HealthIntake::requestHealthAuthorization() {
    std::set<HKQuantityType> types{
        *HKQuantityType::quantityTypeForIdentifier(healthkit::HKQuantityTypeIdentifierOxygenSaturation),
        *HKQuantityType::quantityTypeForIdentifier(healthkit::HKQuantityTypeIdentifierHeartRate)};
    // The answer changes nothing: a refused store simply delivers nothing.
    healthStore_->requestAuthorization(types, types, [](bool, std::optional<healthkit::HKError>) {});
}

void HealthIntake::startAnchoredQuery(const std::string& quantityTypeIdentifier) {
    auto type = HKQuantityType::quantityTypeForIdentifier(quantityTypeIdentifier);
    if (!type)
        return;
    std::lock_guard lock(mutex_);
    // A second query of a type would hand every later sample over twice.
    if (queries_.contains(quantityTypeIdentifier))
        return;
    const bool isOxygen = quantityTypeIdentifier == healthkit::HKQuantityTypeIdentifierOxygenSaturation;
    std::weak_ptr<HealthIntake> weakSelf = weak_from_this();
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

    queries_[quantityTypeIdentifier] = query;
    healthStore_->executeQuery(query);
}

void HealthIntake::handleOxygenSaturationSamples(const QuantitySamples& samples) {
    handleSamples<OxygenSaturation>(samples);
}

void HealthIntake::handleHeartRateSamples(const QuantitySamples& samples) {
    handleSamples<HeartRate>(samples);
}

template <class Record> void HealthIntake::handleSamples(const QuantitySamples& samples) {
    constexpr bool isOxygen = std::is_same_v<Record, OxygenSaturation>;
    const QuantitySamples sorted = newestFirst(samples);
    if constexpr (isOxygen)
        storageService_.setLastMeasuredOxygenDateIfAbsent(sorted.empty() ? foundation::Date::now()
                                                                         : sorted.front()->startDate());
    if (!sorted.empty()) {
        const foundation::Date newest = sorted.front()->startDate();
        const auto records = recordsFromSamples<Record>(sorted);
        HealthMerge<Record> merge;
        if constexpr (isOxygen)
            merge = storageService_.mergeHealthOxygenSaturations(newest, records);
        else
            merge = storageService_.mergeHealthHeartRates(newest, records);
        if (merge.shown)
            show(*merge.shown);
    }
    // The alerts run whatever the merge did.
    if constexpr (isOxygen)
        alertOnOxygenSaturationSamples(storageService_, sorted);
}

template <class Record> void HealthIntake::show(const Record& record) {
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
