#pragma once

#include "watch/app/TrackState.h"

#include "watch/core/StorageService.h"

#include "watchkit/WKInterfaceController.h"
#include "watchkit/WKInterfaceObject.h"

#include <memory>

namespace watch {

// Opens the picker screen for one kind of value, with the kind as its context.
void pushPicker(watchkit::WKInterfaceController& from, TrackState state);

// The first root page, "TrackController": one button per kind of value to enter by hand.
// Main thread.
class TrackInterfaceController final : public watchkit::WKInterfaceController {
public:
    static std::shared_ptr<TrackInterfaceController> instantiate();
    static std::shared_ptr<TrackInterfaceController> instantiate(StorageService& storageService);

    void heartRateButtonHandler() { pushPicker(*this, TrackState::heartRate); }
    void bloodOxygenButtonHandler() { pushPicker(*this, TrackState::oxygenSaturation); }

    std::shared_ptr<watchkit::WKInterfaceButton> heartRateButton() const { return heartRateButton_.lock(); }
    std::shared_ptr<watchkit::WKInterfaceButton> bloodOxygenButton() const {
        return bloodOxygenButton_.lock();
    }

protected:
    void willActivate() override;
    void didAppear() override;

private:
    explicit TrackInterfaceController(StorageService& storageService);

    StorageService& storageService_;
    std::weak_ptr<watchkit::WKInterfaceButton> heartRateButton_;
    std::weak_ptr<watchkit::WKInterfaceButton> bloodOxygenButton_;
};

// The screen "HowAddOxygen", which the storyboard links to: it offers manual entry of a
// blood-oxygen value too.
class HowAddOxygenController final : public watchkit::WKInterfaceController {
public:
    static std::shared_ptr<HowAddOxygenController> instantiate();

    void addManualButtonHandler() { pushPicker(*this, TrackState::oxygenSaturation); }

private:
    HowAddOxygenController();
};

} // namespace watch
