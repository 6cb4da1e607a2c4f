#pragma once

#include "watchkit/WKInterfaceController.h"

#include <memory>
#include <string>

namespace watch {

// A screen that offers one of the app's watch faces. The subclasses only choose the face; the
// add action, here, tells them apart by class. Main thread.
class WatchFaceController : public watchkit::WKInterfaceController,
                            public std::enable_shared_from_this<WatchFaceController> {
public:
    // The resource type of the face files.
    static constexpr const char* watchFaceExtension = "watchface";

    // The screen with its elements, as the storyboard makes it.
    template <class Screen> static std::shared_ptr<Screen> instantiate() {
        std::shared_ptr<Screen> screen(new Screen);
        screen->makeElements();
        return screen;
    }

    // The add button's action.
    virtual void addButtonAction();

protected:
    explicit WatchFaceController(std::string identifier)
        : WKInterfaceController(std::move(identifier)) {}

    void willActivate() override;

private:
    void makeElements();
};

class WaveWatchFaceController final : public WatchFaceController {
    friend class WatchFaceController;
    WaveWatchFaceController();
};

class GradientWatchFaceController final : public WatchFaceController {
    friend class WatchFaceController;
    GradientWatchFaceController();
};

class TwoColorWatchFaceController final : public WatchFaceController {
    friend class WatchFaceController;
    TwoColorWatchFaceController();
};

// Offers the face file of a resource name to ClockKit's library; on success the watch counts
// as having a face of its own and the last-measured date is cleared. A missing file does
// nothing.
void addWatchFace(const std::string& name);

} // namespace watch
