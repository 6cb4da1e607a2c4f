/*
 * Registers every interface screen and table row type the app uses with the shared storyboard,
 * each with a factory that makes a fresh controller on demand. Screens are keyed by the raw value
 * of their Constants::Controller and wrapped by madeBy; row types are registered with small
 * lambdas. Registration has to run before the storyboard is asked for any of these identifiers.
 */
#include "watch/app/Storyboard.h"

#include "watch/app/Constants.h"
#include "watch/app/HowToMeasureController.h"
#include "watch/app/LogsInterfaceController.h"
#include "watch/app/PickerInterfaceController.h"
#include "watch/app/TrackInterfaceController.h"
#include "watch/app/WatchFaceController.h"

#include "watch/app/NewTrackInterfaceController.h"

#include "watchkit/WKStoryboard.h"

#include <array>
#include <functional>
#include <memory>

namespace watch {

namespace {

using Factory = watchkit::WKStoryboard::ControllerFactory;
using Constants::Controller;

// Turns a screen's own instantiate function into the storyboard's factory type by upcasting the
// result to the WatchKit controller base; only the function pointer is captured, so the factory
// depends on nothing else staying alive.
template <class Screen> Factory madeBy(std::shared_ptr<Screen> (*instantiate)()) {
    return [instantiate] { return std::shared_ptr<watchkit::WKInterfaceController>(instantiate()); };
}

} // namespace

void registerStoryboard() {
    // The size 10 is the count of entries below, three of them watch-face screens that share
    // WatchFaceController::instantiate with a different type argument; adding a screen means
    // raising it.
    const std::array<std::pair<Controller, Factory>, 10> screens{{
        {Controller::picker, madeBy<PickerInterfaceController>(&PickerInterfaceController::instantiate)},
        {Controller::track, madeBy<TrackInterfaceController>(&TrackInterfaceController::instantiate)},
        {Controller::howToMeasure, madeBy<HowToMeasureController>(&HowToMeasureController::instantiate)},
        {Controller::newTrack,
         madeBy<NewTrackInterfaceController>(&NewTrackInterfaceController::instantiate)},
        {Controller::heartRateLogs,
         madeBy<LogsHeartRateInterfaceController>(&LogsHeartRateInterfaceController::instantiate)},
        {Controller::oxygenSaturationLogs,
         madeBy<LogsOxygenSaturationController>(&LogsOxygenSaturationController::instantiate)},
        {Controller::howAddOxygen, madeBy<HowAddOxygenController>(&HowAddOxygenController::instantiate)},
        {Controller::waveWatchFace,
         madeBy<WaveWatchFaceController>(&WatchFaceController::instantiate<WaveWatchFaceController>)},
        {Controller::gradientWatchFace,
         madeBy<GradientWatchFaceController>(&WatchFaceController::instantiate<GradientWatchFaceController>)},
        {Controller::twoColorWatchFace,
         madeBy<TwoColorWatchFaceController>(&WatchFaceController::instantiate<TwoColorWatchFaceController>)},
    }};
    auto& storyboard = watchkit::WKStoryboard::shared();
    // Each identifier is the controller's raw value, the same string each watch-face controller
    // passes to its base constructor.
    for (const auto& [controller, factory] : screens)
        storyboard.registerController(Constants::rawValue(controller), factory);

    // Row controllers: the oxygen and heart-rate rows are made directly, while the how-to-measure
    // row goes through its own instantiate.
    storyboard.registerRowType(Constants::RowType::oxygenSaturation,
                               [] { return std::make_shared<OxygenSaturationController>(); });
    storyboard.registerRowType(Constants::RowType::heartRate,
                               [] { return std::make_shared<HeartRateController>(); });
    storyboard.registerRowType(Constants::RowType::howToMeasure,
                               [] { return HowToMeasureRowController::instantiate(); });
}

} // namespace watch
