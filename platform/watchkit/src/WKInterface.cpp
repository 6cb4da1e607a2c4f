/*
 * Keeps one process-wide list of change lines, guarded by its own mutex, that interface elements
 * append to whenever a setter changes their state. takeRecord hands the whole list out and empties
 * it in one step. Each setter takes the element's mutex, stores the value, then records a line
 * naming the element and the new value. activate and deactivate flip the controller's active flag
 * before calling its hook.
 */
#include "watchkit/WKInterfaceController.h"
#include "watchkit/WKInterfaceObject.h"

#include <utility>

namespace watchkit {

namespace {

struct Record {
    std::mutex mutex;
    std::vector<std::string> lines;

    static Record& shared() {
        static Record* record = new Record; // never destroyed: background handlers may outlive statics
        return *record;
    }
};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

void WKInterfaceObject::record(std::string line) {
    auto& record = Record::shared();
    std::lock_guard lock(record.mutex);
    record.lines.push_back(std::move(line));
}

std::vector<std::string> WKInterfaceObject::takeRecord() {
    auto& record = Record::shared();
    std::lock_guard lock(record.mutex);
    // Swaps in an empty list under the lock, so each line is handed out once and a second call
    // right after returns nothing.
    return std::exchange(record.lines, {});
}

void WKInterfaceObject::setHidden(bool hidden) {
    std::lock_guard lock(mutex_);
    hidden_ = hidden;
    // The line is recorded while the element's lock is still held, so the record lists one
    // element's changes in the order they were stored.
    record(name_ + (hidden ? " hidden" : " shown"));
}

bool WKInterfaceObject::isHidden() const {
    std::lock_guard lock(mutex_);
    return hidden_;
}

void WKInterfaceLabel::setText(const std::string& text) {
    std::lock_guard lock(mutex_);
    text_ = text;
    record(name() + " text " + quoted(text));
}

std::string WKInterfaceLabel::text() const {
    std::lock_guard lock(mutex_);
    return text_;
}

void WKInterfaceButton::setTitle(const std::string& title) {
    std::lock_guard lock(mutex_);
    title_ = title;
    record(name() + " title " + quoted(title));
}

std::string WKInterfaceButton::title() const {
    std::lock_guard lock(mutex_);
    return title_;
}

void WKInterfaceController::activate() {
    // Set before the hook so willActivate already sees the screen as active.
    active_ = true;
    willActivate();
}

void WKInterfaceController::deactivate() {
    active_ = false;
    didDeactivate();
}

} // namespace watchkit
