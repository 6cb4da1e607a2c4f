#include "watch/app/NewTrackInterfaceController.h"

#include "watch/core/WatchValueStore.h"

#include "foundation/Console.h"
#include "foundation/Description.h"
#include "foundation/RelativeDateTimeFormatter.h"
#include "foundation/UserDefaults.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace watch {

using healthkit::HKQuantityType;
using watchkit::WKInterfaceButton;
using watchkit::WKInterfaceLabel;

namespace {

// The texts the storyboard gives the elements before the screen sets them.
constexpr const char* storyboardValueText = "--";
constexpr const char* storyboardDescriptionText = "";

QuantitySamples newestFirst(QuantitySamples samples) {
    std::stable_sort(samples.begin(), samples.end(),
                     [](const auto& a, const auto& b) { return a->startDate() > b->startDate(); });
    return samples;
}

// A quantity in a unit, truncated toward zero; nothing for an amount that no record can hold.
std::optional<std::uint16_t> recordValue(const healthkit::HKQuantity& quantity, const healthkit::HKUnit& unit,
                                         double scale) {
    const auto amount = quantity.doubleValueForUnit(unit);
    if (!amount)
        return std::nullopt;
    const double value = std::trunc(*amount * scale);
    if (!std::isfinite(value) || value < 0 || value > std::numeric_limits<std::uint16_t>::max())
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

NewTrackInterfaceController::NewTrackInterfaceController(StorageService& storageService,
                                                         WatchConnectivityService& link)
    : WKInterfaceController(identifier)
    , storageService_(storageService)
    , watchConnectivityService_(link)
    , healthStore_(std::make_shared<healthkit::HKHealthStore>()) {}

std::shared_ptr<NewTrackInterfaceController> NewTrackInterfaceController::instantiate() {
    auto& store = StorageService::shared();
    return instantiate(store, store.watchConnectivityService());
}

std::shared_ptr<NewTrackInterfaceController>
NewTrackInterfaceController::instantiate(StorageService& storageService, WatchConnectivityService& link) {
    std::shared_ptr<NewTrackInterfaceController> controller(
        new NewTrackInterfaceController(storageService, link));
    // What the storyboard does: make the elements, let the screen own them, connect the outlets.
    auto button = [&](const char* name) {
        auto made = std::make_shared<WKInterfaceButton>(name, "");
        controller->addInterfaceObject(made);
        return made;
    };
    auto label = [&](const char* name, const char* text) {
        auto made = std::make_shared<WKInterfaceLabel>(name, text);
        controller->addInterfaceObject(made);
        return made;
    };
    controller->oxygenButton_ = button("oxygenButton");
    controller->oxygenValue_ = label("oxygenValue", storyboardValueText);
    controller->oxygenDescription_ = label("oxygenDescription", storyboardDescriptionText);
    controller->pulseButton_ = button("pulseButton");
    controller->pulseValue_ = label("pulseValue", storyboardValueText);
    controller->pulseDescription_ = label("pulseDescription", storyboardDescriptionText);
    return controller;
}

void NewTrackInterfaceController::willActivate() {
    WKInterfaceController::willActivate();
    storageService_.setHeartRateDataSource(std::weak_ptr<HeartRateDataSource>(shared_from_this()));
    storageService_.setOxygenSaturationDataSource(
        std::weak_ptr<OxygenSaturationDataSource>(shared_from_this()));
    watchConnectivityService_.requestForceLoadData();
    refreshValues();
    StorageService::reloadActiveComplications();
    startHealthIntake();
    scheduleRepeatingReminder();
}

void NewTrackInterfaceController::didDeactivate() {
    WKInterfaceController::didDeactivate();
    storageService_.setOxygenSaturationDataSource({});
    storageService_.setHeartRateDataSource({});
}

void NewTrackInterfaceController::remove(std::size_t) {
    refreshValues();
}
void NewTrackInterfaceController::insertNewest() {
    refreshValues();
}
void NewTrackInterfaceController::reload() {
    refreshValues();
}

void NewTrackInterfaceController::refreshValues() {
    const auto heartRates = loadWatchHeartRates().value_or(std::vector<HeartRate>{});
    showHeartRate(heartRates.empty() ? std::nullopt : std::optional(heartRates.front()));

    if (auto button = pulseButton())
        button->setHidden(!foundation::UserDefaults::standard().boolValue(keys::isWatchFaceSet));

    // No blood-oxygen record: the labels keep whatever they show.
    const auto oxygenSaturations = loadWatchOxygenSaturations().value_or(std::vector<OxygenSaturation>{});
    if (oxygenSaturations.empty())
        return;
    showOxygenSaturation(oxygenSaturations.front());
}

void NewTrackInterfaceController::showOxygenSaturation(const std::optional<OxygenSaturation>& record) {
    if (auto label = oxygenValue())
        label->setText(record ? std::to_string(record->value) + "%" : noValueText);
    if (auto label = oxygenDescription())
        label->setText(record ? relativeDateText(record->date) : noRecordDescription);
}

void NewTrackInterfaceController::showHeartRate(const std::optional<HeartRate>& record) {
    if (auto label = pulseValue())
        label->setText(record ? std::to_string(record->value) + " " + beatsPerMinute : noValueText);
    if (auto label = pulseDescription())
        label->setText(record ? relativeDateText(record->date) : noRecordDescription);
}

std::string NewTrackInterfaceController::relativeDateText(foundation::Date date) {
    foundation::RelativeDateTimeFormatter formatter;
    formatter.setLocale(relativeDateLocale);
    formatter.setUnitsStyle(foundation::RelativeDateTimeFormatter::UnitsStyle::full);
    const std::string text = formatter.localizedStringForDate(date, foundation::Date::now());
    if (lowercased(text).find("in 0 seconds") != std::string::npos)
        return relativeNow;
    return text;
}

void NewTrackInterfaceController::startHealthIntake() {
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

void NewTrackInterfaceController::requestHealthAuthorization() {
    std::set<HKQuantityType> types{
        *HKQuantityType::quantityTypeForIdentifier(healthkit::HKQuantityTypeIdentifierOxygenSaturation),
        *HKQuantityType::quantityTypeForIdentifier(healthkit::HKQuantityTypeIdentifierHeartRate)};
    // The answer changes nothing: a refused store simply delivers nothing.
    healthStore_->requestAuthorization(types, types, [](bool, std::optional<healthkit::HKError>) {});
}

void NewTrackInterfaceController::startAnchoredQuery(const std::string& quantityTypeIdentifier) {
    auto type = HKQuantityType::quantityTypeForIdentifier(quantityTypeIdentifier);
    if (!type)
        return;
    const bool isOxygen = quantityTypeIdentifier == healthkit::HKQuantityTypeIdentifierOxygenSaturation;
    std::weak_ptr<NewTrackInterfaceController> weakSelf = shared_from_this();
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
    healthStore_->executeQuery(query);
}

void NewTrackInterfaceController::handleOxygenSaturationSamples(const QuantitySamples& samples) {
    const QuantitySamples sorted = newestFirst(samples);
    StorageService::withOxygenSaturationsLocked([&] {
        if (!loadLastMeasuredOxygenDate())
            saveLastMeasuredOxygenDate(sorted.empty() ? foundation::Date::now()
                                                      : sorted.front()->startDate());
    });

    const auto stored = loadWatchOxygenSaturations().value_or(std::vector<OxygenSaturation>{});
    // Samples are never stored into an empty list.
    if (!stored.empty() && !sorted.empty()) {
        const auto& newest = *sorted.front();
        if (stored.front().date >= newest.startDate()) {
            showOxygenSaturation(stored.front());
        } else {
            if (auto label = oxygenValue())
                label->setText(newest.quantity().description());
            if (auto label = oxygenDescription())
                label->setText(relativeDateText(newest.startDate()));
            std::vector<OxygenSaturation> records;
            for (const auto& sample : sorted)
                if (auto value = recordValue(sample->quantity(), healthkit::HKUnit::percentUnit(), 100))
                    records.push_back({sample->UUID().uuidString(), sample->startDate(), *value,
                                       OxygenSaturation::noCalculatedValue});
            storageService_.updateOxygenSaturations([&records](std::vector<OxygenSaturation> current) {
                return StorageService::mergeOxygenSaturations(current, records);
            });
            storageService_.setChangedOxygenSaturationsData(true);
        }
    }
    alertOnOxygenSaturationSamples(sorted);
}

void NewTrackInterfaceController::handleHeartRateSamples(const QuantitySamples& samples) {
    const QuantitySamples sorted = newestFirst(samples);
    const auto stored = loadWatchHeartRates().value_or(std::vector<HeartRate>{});
    if (stored.empty() || sorted.empty())
        return;
    if (stored.front().date >= sorted.front()->startDate()) {
        showHeartRate(stored.front());
        return;
    }
    const auto unit = healthkit::HKUnit::unitFromString("count/min");
    std::vector<HeartRate> records;
    for (const auto& sample : sorted)
        if (auto value = recordValue(sample->quantity(), *unit, 1))
            records.push_back({sample->UUID().uuidString(), sample->startDate(), *value});
    if (records.empty())
        return;
    showHeartRate(records.front());
    storageService_.updateHeartRates([&records](std::vector<HeartRate> current) {
        return StorageService::mergeHeartRates(current, records);
    });
    storageService_.setChangedHeartRateData(true);
}

} // namespace watch
