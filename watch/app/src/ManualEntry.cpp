// Manual entry: the start page with one button per kind, the "HowAddOxygen" screen and the
// picker screen.
#include "watch/app/AWEvent.h"
#include "watch/app/ComplicationReloads.h"
#include "watch/app/Constants.h"
#include "watch/app/PickerInterfaceController.h"
#include "watch/app/RootScreens.h"
#include "watch/app/TrackInterfaceController.h"

#include "watch/core/WatchValueStore.h"

#include "dispatch/Dispatch.h"
#include "foundation/Date.h"
#include "foundation/UUID.h"

#include <array>

namespace watch {

using watchkit::WKInterfaceButton;
using watchkit::WKInterfaceLabel;
using watchkit::WKInterfacePicker;

namespace {

// Connects a button's action to a member of the screen that owns it, without keeping the
// screen alive.
template <class Screen>
std::shared_ptr<WKInterfaceButton> actionButton(const std::shared_ptr<Screen>& screen, const char* name,
                                                const char* title, void (Screen::*handler)()) {
    // The screen owns the button through addInterfaceObject. The returned pointer is only for
    // storing as an outlet.
    auto button = std::make_shared<WKInterfaceButton>(name, title);
    // The member pointer is called on the screen only while the screen still exists. Taps after it
    // is destroyed are ignored.
    button->setAction([weak = std::weak_ptr<Screen>(screen), handler] {
        if (auto target = weak.lock())
            (target.get()->*handler)();
    });
    screen->addInterfaceObject(button);
    return button;
}

template <class Record>
std::optional<std::uint16_t> newestValue(const std::optional<std::vector<Record>>& list) {
    // A failed load and an empty list both give no value. Otherwise, the first record is taken as
    // the newest.
    if (!list || list->empty())
        return std::nullopt;
    return list->front().value;
}

// Each entry gives the state, the lowest and highest values, the unit text, the preselected value
// when nothing is stored, the save button image, the root page to show after saving, and how to
// read the newest stored value and save a new one. Heart rate spans 30 to 220, which is 191 picker
// items. Oxygen spans 70 to 100, which is 31 items.
constexpr std::array<PickerInterfaceController::ValueRange, 2> valueRanges{{
    {TrackState::heartRate, 30, 220, HeartRate::beatsPerMinute, 70, "ButtonHRBackground", 1,
     [] { return newestValue(loadWatchHeartRates()); },
     [](StorageService& storageService, std::uint16_t value) {
         // Each manual value gets a fresh UUID string and the current time as its date.
         storageService.addHeartRate(
             HeartRate{foundation::UUID().uuidString(), foundation::Date::now(), value});
     }},
    {TrackState::oxygenSaturation, 70, 100, "%", 99, "ButtonOxygenBackground", 2,
     [] { return newestValue(loadWatchOxygenSaturations()); },
     [](StorageService& storageService, std::uint16_t value) {
         // A manual oxygen value carries no calculated value, so the logs page shows it as its
         // number with value-based colouring.
         storageService.addOxygenSaturation(OxygenSaturation{foundation::UUID().uuidString(),
                                                             foundation::Date::now(), value,
                                                             OxygenSaturation::noCalculatedValue});
     }},
}};

} // namespace

void pushPicker(watchkit::WKInterfaceController& from, TrackState state) {
    // The state goes along as the push context, and PickerInterfaceController::awakeWithContext
    // reads it back with any_cast.
    from.pushControllerWithName(Constants::rawValue(Constants::Controller::picker), state);
}

// The start page.

TrackInterfaceController::TrackInterfaceController(StorageService& storageService)
    : WKInterfaceController(Constants::rawValue(Constants::Controller::track))
    , storageService_(storageService) {}

std::shared_ptr<TrackInterfaceController> TrackInterfaceController::instantiate() {
    return instantiate(StorageService::shared());
}

std::shared_ptr<TrackInterfaceController>
TrackInterfaceController::instantiate(StorageService& storageService) {
    std::shared_ptr<TrackInterfaceController> screen(new TrackInterfaceController(storageService));
    screen->heartRateButton_ = actionButton(screen, "heartRateButton", "Heart Rate",
                                            &TrackInterfaceController::heartRateButtonHandler);
    screen->bloodOxygenButton_ = actionButton(screen, "bloodOxygenButton", "Blood Oxygen",
                                              &TrackInterfaceController::bloodOxygenButtonHandler);
    return screen;
}

void TrackInterfaceController::willActivate() {
    WKInterfaceController::willActivate();
    // Each activation of the start page asks the phone link for a forced data load and then
    // reloads the active complications.
    storageService_.watchConnectivityService().requestForceLoadData();
    reloadActiveComplications();
}

void TrackInterfaceController::didAppear() {
    WKInterfaceController::didAppear();
    logEvent(AWEvent::awAppTrackTap());
}

HowAddOxygenController::HowAddOxygenController()
    : WKInterfaceController(Constants::rawValue(Constants::Controller::howAddOxygen)) {}

std::shared_ptr<HowAddOxygenController> HowAddOxygenController::instantiate() {
    std::shared_ptr<HowAddOxygenController> screen(new HowAddOxygenController);
    screen->addInterfaceObject(std::make_shared<WKInterfaceLabel>(
        "explanationLabel", "Measure with the oxygen app, then add the value here."));
    // The button is not kept as an outlet, but addInterfaceObject keeps it alive with the screen.
    actionButton(screen, "addManualButton", "Add manually", &HowAddOxygenController::addManualButtonHandler);
    return screen;
}

// The picker.

const PickerInterfaceController::ValueRange& PickerInterfaceController::valueRange(TrackState state) {
    // A state with no entry falls back to the first entry, the heart-rate range.
    for (const auto& range : valueRanges)
        if (range.state == state)
            return range;
    return valueRanges.front();
}

PickerInterfaceController::PickerInterfaceController(StorageService& storageService)
    : WKInterfaceController(Constants::rawValue(Constants::Controller::picker))
    , storageService_(storageService) {}

std::shared_ptr<PickerInterfaceController> PickerInterfaceController::instantiate() {
    return instantiate(StorageService::shared());
}

std::shared_ptr<PickerInterfaceController>
PickerInterfaceController::instantiate(StorageService& storageService) {
    std::shared_ptr<PickerInterfaceController> screen(new PickerInterfaceController(storageService));
    auto picker = std::make_shared<WKInterfacePicker>("picker");
    // The picker reports the selected index. The weak capture keeps the picker from holding its
    // own screen alive.
    picker->setAction([weak = std::weak_ptr<PickerInterfaceController>(screen)](std::ptrdiff_t index) {
        if (auto target = weak.lock())
            target->pickerValueChange(index);
    });
    screen->addInterfaceObject(picker);
    screen->picker_ = picker;
    screen->saveButton_ =
        actionButton(screen, "saveButton", "Save", &PickerInterfaceController::saveButtonHandler);
    return screen;
}

void PickerInterfaceController::awakeWithContext(const watchkit::Context& context) {
    WKInterfaceController::awakeWithContext(context);
    const auto* given = std::any_cast<TrackState>(&context);
    // A context without a TrackState leaves the picker without items and with its state and
    // selection unchanged.
    if (!given)
        return;
    state_ = *given;
    const auto& range = valueRange(state_);
    if (auto button = saveButton())
        button->setBackgroundImageNamed(range.saveButtonImage);
    std::vector<watchkit::WKPickerItem> items;
    // One item per whole value, from lowest to highest inclusive, each labelled with the number
    // and the unit.
    for (unsigned value = range.lowest; value <= range.highest; ++value)
        items.push_back({std::to_string(value) + " " + range.unit});
    auto picker = this->picker();
    if (picker)
        picker->setItems(std::move(items));
    // A stored value outside the range selects nothing and leaves the index as it was.
    const auto wanted = range.newestStoredValue().value_or(range.preselectedWhenEmpty);
    if (wanted >= range.lowest && wanted <= range.highest) {
        const auto index = static_cast<std::ptrdiff_t>(wanted - range.lowest);
        if (picker)
            picker->setSelectedItemIndex(index);
        // The selection is recorded here as well, because the picker's action may only report
        // later changes.
        selectionUserIndex_ = index;
    }
}

void PickerInterfaceController::pickerValueChange(std::ptrdiff_t index) {
    selectionUserIndex_ = index;
}

void PickerInterfaceController::saveButtonHandler() {
    const auto& range = valueRange(state_);
    // An index off the picker's items names no value, so nothing is saved.
    if (selectionUserIndex_ < 0 || selectionUserIndex_ > range.highest - range.lowest)
        return;
    // The index maps back to a value by offset from the lowest value. For example, oxygen index 29
    // gives 99.
    const auto value = static_cast<std::uint16_t>(range.lowest + selectionUserIndex_);
    range.save(storageService_, value);
    // The page index comes from the range entry: 1 for heart rate and 2 for oxygen.
    reloadRootPagesAtPage(range.historyPage);
    logEvent(AWEvent::awAppValueAdded());
}

void PickerInterfaceController::reloadRootPagesAtPage(std::size_t pageIndex) {
    // Deferring to the main queue lets the save handler return before the root pages are rebuilt.
    // Only the page index is captured, not the screen.
    dispatch::mainQueue().async([pageIndex] { showRootPages(pageIndex); });
}

} // namespace watch
