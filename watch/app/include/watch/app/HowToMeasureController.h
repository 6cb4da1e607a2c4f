#pragma once

#include "watchkit/WKInterfaceController.h"
#include "watchkit/WKInterfaceObject.h"
#include "watchkit/WKInterfaceTable.h"
#include "watchkit/WKRowController.h"

#include <memory>

namespace watch {

class HowToMeasureRowControllerDelegate {
public:
    virtual ~HowToMeasureRowControllerDelegate() = default;
    virtual void addWatchFaceTapped() = 0;
};

// The one row of the help screen ("TableRow"): the explanation and an add-watch-face button
// whose tap goes to the delegate.
class HowToMeasureRowController final : public watchkit::WKRowController,
                                        public std::enable_shared_from_this<HowToMeasureRowController> {
public:
    static std::shared_ptr<HowToMeasureRowController> instantiate();

    void addWatchFaceButtonAction();

    std::weak_ptr<HowToMeasureRowControllerDelegate> delegate;
    std::shared_ptr<watchkit::WKInterfaceButton> addWatchFaceButton() const {
        return addWatchFaceButton_.lock();
    }

private:
    HowToMeasureRowController() = default;
    std::weak_ptr<watchkit::WKInterfaceButton> addWatchFaceButton_;
};

// "HowToMeasureController": how to measure, in one table row. It is the row's delegate and
// does nothing with the tap, so the button has no effect here. Main thread.
class HowToMeasureController final : public watchkit::WKInterfaceController,
                                     public HowToMeasureRowControllerDelegate,
                                     public std::enable_shared_from_this<HowToMeasureController> {
public:
    static std::shared_ptr<HowToMeasureController> instantiate();

    void addWatchFaceTapped() override {}

    std::shared_ptr<watchkit::WKInterfaceTable> table() const { return table_.lock(); }

protected:
    void awakeWithContext(const watchkit::Context& context) override;
    void willActivate() override;

private:
    HowToMeasureController();
    void configureTable();

    std::weak_ptr<watchkit::WKInterfaceTable> table_;
};

} // namespace watch
