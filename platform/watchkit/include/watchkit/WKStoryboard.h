#pragma once

#include "watchkit/WKInterfaceController.h"
#include "watchkit/WKRowController.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace watchkit {

// What the platform builds screens from: each storyboard identifier maps to a function that
// makes the screen's controller with its elements and outlets connected, and each table row
// type to one that makes the row's controller. The extension registers its interface once,
// at start; the layer then builds screens by identifier as the platform does.
class WKStoryboard {
public:
    using ControllerFactory = std::function<std::shared_ptr<WKInterfaceController>()>;
    using RowControllerFactory = std::function<std::shared_ptr<WKRowController>()>;

    static WKStoryboard& shared();

    // A later registration under the same name replaces the earlier one.
    void registerController(const std::string& identifier, ControllerFactory factory);
    void registerRowType(const std::string& rowType, RowControllerFactory factory);

    // Null for a name the storyboard does not hold.
    std::shared_ptr<WKInterfaceController> instantiateController(const std::string& identifier) const;
    std::shared_ptr<WKRowController> instantiateRowController(const std::string& rowType) const;

    // Forgets every registration (tests).
    void reset();

private:
    mutable std::mutex mutex_;
    std::map<std::string, ControllerFactory> controllers_;
    std::map<std::string, RowControllerFactory> rowTypes_;
};

} // namespace watchkit
