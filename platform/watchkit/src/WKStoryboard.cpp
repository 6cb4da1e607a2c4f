/*
 * Keeps a process-wide registry mapping screen identifiers and row types to factory functions,
 * guarded by one mutex. Registering a name again replaces its factory. Instantiating copies the
 * factory under the lock and calls it after releasing it, so a factory runs without the storyboard
 * locked.
 */
#include "watchkit/WKStoryboard.h"

namespace watchkit {

WKStoryboard& WKStoryboard::shared() {
    static WKStoryboard* storyboard = new WKStoryboard; // never destroyed, like the platform's
    return *storyboard;
}

void WKStoryboard::registerController(const std::string& identifier, ControllerFactory factory) {
    std::lock_guard lock(mutex_);
    controllers_[identifier] = std::move(factory);
}

void WKStoryboard::registerRowType(const std::string& rowType, RowControllerFactory factory) {
    std::lock_guard lock(mutex_);
    rowTypes_[rowType] = std::move(factory);
}

std::shared_ptr<WKInterfaceController>
WKStoryboard::instantiateController(const std::string& identifier) const {
    ControllerFactory factory;
    {
        std::lock_guard lock(mutex_);
        auto found = controllers_.find(identifier);
        if (found == controllers_.end())
            return nullptr;
        factory = found->second;
    }
    // An unknown name or an empty factory gives null, which the navigation records as a missing
    // screen and a table keeps as a row without controller.
    return factory ? factory() : nullptr;
}

std::shared_ptr<WKRowController> WKStoryboard::instantiateRowController(const std::string& rowType) const {
    RowControllerFactory factory;
    {
        std::lock_guard lock(mutex_);
        auto found = rowTypes_.find(rowType);
        if (found == rowTypes_.end())
            return nullptr;
        factory = found->second;
    }
    return factory ? factory() : nullptr;
}

void WKStoryboard::reset() {
    std::lock_guard lock(mutex_);
    controllers_.clear();
    // Drops every factory; lookups then give null until names are registered again.
    rowTypes_.clear();
}

} // namespace watchkit
