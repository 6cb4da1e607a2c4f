#pragma once

#include "watch/app/TrackState.h"

#include "watch/core/StorageService.h"

#include "watchkit/WKInterfaceController.h"
#include "watchkit/WKInterfaceObject.h"
#include "watchkit/WKInterfacePicker.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace watch {

// The screen "PickerController": the user picks a heart rate or a blood-oxygen value and
// saves it. Both kinds run the same code, driven by the kind's row of the value table.
// Main thread.
class PickerInterfaceController final : public watchkit::WKInterfaceController {
public:
    // One kind's values and what a save does with the picked one.
    struct ValueRange {
        TrackState state;
        std::uint16_t lowest;
        std::uint16_t highest;
        const char* unit;
        std::uint16_t preselectedWhenEmpty;
        const char* saveButtonImage;
        // The root page that shows the saved kind's history.
        std::size_t historyPage;
        std::optional<std::uint16_t> (*newestStoredValue)();
        void (*save)(StorageService& storageService, std::uint16_t value);
    };
    static const ValueRange& valueRange(TrackState state);

    // The screen as the storyboard makes it, on the process-wide store.
    static std::shared_ptr<PickerInterfaceController> instantiate();
    static std::shared_ptr<PickerInterfaceController> instantiate(StorageService& storageService);

    void pickerValueChange(std::ptrdiff_t index);
    void saveButtonHandler();
    // Shows the three root pages, the given one in front, once the current call has returned.
    static void reloadRootPagesAtPage(std::size_t pageIndex);

    std::ptrdiff_t selectionUserIndex() const { return selectionUserIndex_; }
    TrackState state() const { return state_; }
    std::shared_ptr<watchkit::WKInterfacePicker> picker() const { return picker_.lock(); }
    std::shared_ptr<watchkit::WKInterfaceButton> saveButton() const { return saveButton_.lock(); }

protected:
    void awakeWithContext(const watchkit::Context& context) override;

private:
    explicit PickerInterfaceController(StorageService& storageService);

    std::weak_ptr<watchkit::WKInterfacePicker> picker_;
    std::weak_ptr<watchkit::WKInterfaceButton> saveButton_;
    StorageService& storageService_;
    std::ptrdiff_t selectionUserIndex_ = 0;
    TrackState state_ = TrackState::heartRate;
};

} // namespace watch
