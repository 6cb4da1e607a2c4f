/*
 * Runs the newer start screen, showing the latest blood-oxygen and heart-rate values, each with
 * relative time text. While active, it registers as the store's heart-rate and oxygen data source,
 * and the store's remove, insertNewest and reload calls all reread the stored values. Activation
 * also forces a data load over the phone link, refreshes complications, starts the health intake
 * with the screen as its display, and schedules a repeating reminder. Deactivation unregisters
 * both data sources. The screen must be owned by a shared_ptr, as instantiate ensures, because
 * activation calls shared_from_this.
 */
#include "watch/app/NewTrackInterfaceController.h"

#include "watch/app/ComplicationReloads.h"
#include "watch/app/ValueNotifications.h"
#include "watch/core/WatchValueStore.h"

#include "foundation/RelativeDateTimeFormatter.h"
#include "foundation/UserDefaults.h"

#include <algorithm>
#include <cctype>

namespace watch {

using watchkit::WKInterfaceButton;
using watchkit::WKInterfaceLabel;

namespace {

// The texts the storyboard gives the elements before the screen sets them.
constexpr const char* storyboardValueText = "--";
constexpr const char* storyboardDescriptionText = "";

std::string lowercased(std::string text) {
    // Lowercases byte by byte. The unsigned char parameter keeps std::tolower away from negative
    // char values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

NewTrackInterfaceController::NewTrackInterfaceController(StorageService& storageService,
                                                         WatchConnectivityService& link,
                                                         HealthIntake& healthIntake)
    : WKInterfaceController(identifier)
    , storageService_(storageService)
    , watchConnectivityService_(link)
    , healthIntake_(healthIntake) {}

std::shared_ptr<NewTrackInterfaceController> NewTrackInterfaceController::instantiate() {
    auto& store = StorageService::shared();
    return instantiate(store, store.watchConnectivityService(), HealthIntake::shared());
}

std::shared_ptr<NewTrackInterfaceController>
NewTrackInterfaceController::instantiate(StorageService& storageService, WatchConnectivityService& link,
                                         HealthIntake& healthIntake) {
    std::shared_ptr<NewTrackInterfaceController> controller(
        new NewTrackInterfaceController(storageService, link, healthIntake));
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
    // The store gets weak references, so it never keeps the screen alive. didDeactivate clears
    // both.
    storageService_.setHeartRateDataSource(std::weak_ptr<HeartRateDataSource>(shared_from_this()));
    storageService_.setOxygenSaturationDataSource(
        std::weak_ptr<OxygenSaturationDataSource>(shared_from_this()));
    watchConnectivityService_.requestForceLoadData();
    // This shows what is stored right now, without waiting for the forced load requested just
    // before.
    refreshValues();
    reloadActiveComplications();
    startHealthIntake();
    scheduleRepeatingReminder();
}

void NewTrackInterfaceController::didDeactivate() {
    WKInterfaceController::didDeactivate();
    storageService_.setOxygenSaturationDataSource({});
    storageService_.setHeartRateDataSource({});
}

void NewTrackInterfaceController::remove(std::size_t) {
    showStoredValues();
}
void NewTrackInterfaceController::insertNewest() {
    showStoredValues();
}
void NewTrackInterfaceController::reload() {
    showStoredValues();
}

void NewTrackInterfaceController::showStoredValues() {
    refreshValues();
    // A change that emptied the list: the reading it showed is gone, so it must not stay.
    if (loadWatchOxygenSaturations().value_or(std::vector<OxygenSaturation>{}).empty())
        showOxygenSaturation(std::nullopt);
}

void NewTrackInterfaceController::refreshValues() {
    // A failed load counts as an empty list, so the pulse labels show noValueText and
    // noRecordDescription.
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
        label->setText(record ? record->percentText() : noValueText);
    if (auto label = oxygenDescription())
        label->setText(record ? relativeDateText(record->date) : noRecordDescription);
}

void NewTrackInterfaceController::showHeartRate(const std::optional<HeartRate>& record) {
    if (auto label = pulseValue())
        label->setText(record ? record->beatsPerMinuteText() : noValueText);
    if (auto label = pulseDescription())
        label->setText(record ? relativeDateText(record->date) : noRecordDescription);
}

std::string NewTrackInterfaceController::relativeDateText(foundation::Date date) {
    // A new formatter is built on each call, with the fixed locale and full unit names.
    foundation::RelativeDateTimeFormatter formatter;
    formatter.setLocale(relativeDateLocale);
    formatter.setUnitsStyle(foundation::RelativeDateTimeFormatter::UnitsStyle::full);
    const std::string text = formatter.localizedStringForDate(date, foundation::Date::now());
    // Text for a date equal to now is replaced by relativeNow. The phrase compared is English, so
    // it matches only when the formatter's locale produces English output.
    if (lowercased(text).find("in 0 seconds") != std::string::npos)
        return relativeNow;
    return text;
}

void NewTrackInterfaceController::startHealthIntake() {
    // The intake gets a weak reference to the screen as its display, so it does not keep the
    // screen alive.
    healthIntake_.start(std::weak_ptr<HealthIntakeDisplay>(shared_from_this()));
}

} // namespace watch
