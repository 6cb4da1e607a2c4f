/*
 * A screen that offers one watch face to add, subclassed once per face. makeElements builds a
 * title and an Add button whose action reaches back to the screen through a weak pointer. A tap
 * logs an analytics event and asks ClockKit to add the face file named in the faces table, where
 * the row is chosen by the screen's dynamic type. Once the library reports success, the stored
 * last-measured oxygen date is removed and the watch-face-set flag is saved.
 */
#include "watch/app/WatchFaceController.h"

#include "watch/app/AWEvent.h"
#include "watch/app/Constants.h"

#include "watch/core/StorageService.h"
#include "watch/core/WatchValueStore.h"

#include "clockkit/CLKWatchFaceLibrary.h"
#include "foundation/Bundle.h"
#include "foundation/Console.h"
#include "foundation/UserDefaults.h"
#include "watchkit/WKInterfaceObject.h"

#include <array>

namespace watch {

namespace {

// Which face a screen offers, by its class, tested in this order.
struct Face {
    // Type test run against the screen; addButtonAction takes the first row that matches.
    bool (*isShownBy)(const WatchFaceController& screen);
    AWEvent::WatchFace event;
    // Resource name of the face file in the main bundle, without its extension.
    const char* resource;
};

template <class Screen> bool isA(const WatchFaceController& screen) {
    // dynamic_cast on the whole object, so a subclass of a listed class matches too.
    return dynamic_cast<const Screen*>(&screen) != nullptr;
}

// A screen whose class matches no row here makes the Add button do nothing, with no event logged.
const std::array<Face, 3> faces{{
    {isA<WaveWatchFaceController>, AWEvent::WatchFace::wave, "WaveWatchFace"},
    {isA<GradientWatchFaceController>, AWEvent::WatchFace::gradient, "GradientWatchFace"},
    {isA<TwoColorWatchFaceController>, AWEvent::WatchFace::twoColor, "TwoColorWatchFace"},
}};

} // namespace

void WatchFaceController::makeElements() {
    addInterfaceObject(std::make_shared<watchkit::WKInterfaceLabel>("titleLabel", "Add the watch face"));
    auto button = std::make_shared<watchkit::WKInterfaceButton>("addButton", "Add");
    // The button holds only a weak pointer, so it does not keep its screen alive, and a tap that
    // arrives after the screen is gone does nothing.
    button->setAction([weak = weak_from_this()] {
        if (auto target = weak.lock())
            target->addButtonAction();
    });
    addInterfaceObject(button);
}

void WatchFaceController::willActivate() {
    // The base behaviour runs first; the opened event is then logged on every activation, not only
    // the first.
    WKInterfaceController::willActivate();
    logEvent(AWEvent::awAppAddWatchFaceOpened());
}

void WatchFaceController::addButtonAction() {
    for (const auto& face : faces) {
        if (!face.isShownBy(*this))
            continue;
        // The tap is counted whether or not the face is added later.
        logEvent(AWEvent::awAppAddWatchFaceAddTap(face.event));
        addWatchFace(face.resource);
        return;
    }
}

// Each subclass only passes its storyboard identifier, the same raw value registerStoryboard uses
// for it.
WaveWatchFaceController::WaveWatchFaceController()
    : WatchFaceController(Constants::rawValue(Constants::Controller::waveWatchFace)) {}

GradientWatchFaceController::GradientWatchFaceController()
    : WatchFaceController(Constants::rawValue(Constants::Controller::gradientWatchFace)) {}

TwoColorWatchFaceController::TwoColorWatchFaceController()
    : WatchFaceController(Constants::rawValue(Constants::Controller::twoColorWatchFace)) {}

void addWatchFace(const std::string& name) {
    // A face file missing from the main bundle makes this return silently: nothing is logged and
    // no stored state changes.
    auto url = foundation::Bundle::main().url(name, WatchFaceController::watchFaceExtension);
    if (!url)
        return;
    clockkit::CLKWatchFaceLibrary library;
    // The handler runs when the library answers; on an error it prints the message and leaves
    // stored state untouched.
    library.addWatchFaceAtURL(*url, [](const std::optional<clockkit::CLKWatchFaceLibraryError>& error) {
        if (error) {
            foundation::print(error->localizedDescription);
            return;
        }
        // Only a successful add clears the last-measured date and sets the watch-face flag.
        StorageService::shared().removeLastMeasuredOxygenDate();
        foundation::UserDefaults::standard().set(foundation::Value(true), keys::isWatchFaceSet);
    });
}

} // namespace watch
