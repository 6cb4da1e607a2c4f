/*
 * Builds the "how to measure" screen: a one-row table whose row shows an explanation and a button
 * for adding the watch face. The row reports button taps through a weak delegate, which
 * configureTable points at the screen during awakeWithContext. Taps that come before that, or
 * after the screen is gone, do nothing. Each activation logs an opened event.
 */
#include "watch/app/HowToMeasureController.h"

#include "watch/app/AWEvent.h"
#include "watch/app/Constants.h"

namespace watch {

std::shared_ptr<HowToMeasureRowController> HowToMeasureRowController::instantiate() {
    std::shared_ptr<HowToMeasureRowController> row(new HowToMeasureRowController);
    row->addInterfaceObject(std::make_shared<watchkit::WKInterfaceLabel>(
        "explanationLabel", "Sit still, rest your arm and keep the watch snug while it measures."));
    auto button = std::make_shared<watchkit::WKInterfaceButton>("addWatchFaceButton", "Add watch face");
    // The row owns the button, so a strong capture of the row in the button's action would keep
    // both alive. The weak capture avoids that, and taps after the row is destroyed are ignored.
    button->setAction([weak = std::weak_ptr<HowToMeasureRowController>(row)] {
        if (auto target = weak.lock())
            target->addWatchFaceButtonAction();
    });
    row->addInterfaceObject(button);
    row->addWatchFaceButton_ = button;
    return row;
}

void HowToMeasureRowController::addWatchFaceButtonAction() {
    if (auto target = delegate.lock())
        target->addWatchFaceTapped();
}

HowToMeasureController::HowToMeasureController()
    : WKInterfaceController(Constants::rawValue(Constants::Controller::howToMeasure)) {}

std::shared_ptr<HowToMeasureController> HowToMeasureController::instantiate() {
    std::shared_ptr<HowToMeasureController> screen(new HowToMeasureController);
    auto table = std::make_shared<watchkit::WKInterfaceTable>("table");
    screen->addInterfaceObject(table);
    screen->table_ = table;
    return screen;
}

void HowToMeasureController::awakeWithContext(const watchkit::Context& context) {
    WKInterfaceController::awakeWithContext(context);
    configureTable();
}

void HowToMeasureController::configureTable() {
    auto table = this->table();
    if (!table)
        return;
    table->setNumberOfRows(1, Constants::RowType::howToMeasure);
    // If the table made a row of another class, the cast fails and no delegate is set, so the
    // button's taps go nowhere.
    if (auto row = std::dynamic_pointer_cast<HowToMeasureRowController>(table->rowControllerAtIndex(0)))
        row->delegate = weak_from_this();
}

void HowToMeasureController::willActivate() {
    WKInterfaceController::willActivate();
    logEvent(AWEvent::awAppHowToMeasureOpened());
}

} // namespace watch
