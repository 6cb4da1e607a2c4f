/*
 * Implements a picker holding a list of items and an optional selected index, guarded by the
 * element's mutex. Selecting from code only moves the selection and records it. userSelects also
 * calls the action with the index, outside the lock.
 */
#include "watchkit/WKInterfacePicker.h"

namespace watchkit {

void WKInterfacePicker::setItems(std::vector<WKPickerItem> items) {
    std::lock_guard lock(mutex_);
    items_ = std::move(items);
    // New items clear the selection, since the old index may not exist in the new list.
    selected_.reset();
    record(name() + " items " + std::to_string(items_.size()));
}

std::vector<WKPickerItem> WKInterfacePicker::items() const {
    std::lock_guard lock(mutex_);
    return items_;
}

void WKInterfacePicker::setSelectedItemIndex(std::ptrdiff_t index) {
    std::lock_guard lock(mutex_);
    // Negative or past-the-end indexes are ignored with no record and no action call.
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size())
        return;
    selected_ = static_cast<std::size_t>(index);
    record(name() + " selects " + quoted(items_[*selected_].title));
}

std::optional<std::size_t> WKInterfacePicker::selectedItemIndex() const {
    std::lock_guard lock(mutex_);
    return selected_;
}

void WKInterfacePicker::setAction(Action action) {
    std::lock_guard lock(mutex_);
    action_ = std::move(action);
}

bool WKInterfacePicker::userSelects(std::size_t index) {
    Action action;
    {
        std::lock_guard lock(mutex_);
        if (index >= items_.size())
            return false;
        selected_ = index;
        record(name() + " turned to " + quoted(items_[index].title));
        // Copied under the lock and called after it is released, so the action runs without the
        // picker's lock held.
        action = action_;
    }
    if (action)
        action(static_cast<std::ptrdiff_t>(index));
    return true;
}

std::string WKInterfacePicker::describe() const {
    std::lock_guard lock(mutex_);
    std::string line = name() + " picker, " + std::to_string(items_.size()) + " items";
    // Only a set selection is described by its item's title.
    if (selected_)
        line += ", at " + quoted(items_[*selected_].title);
    else
        line += ", none selected";
    return line;
}

} // namespace watchkit
