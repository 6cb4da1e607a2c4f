/*
 * Implements the interface elements: a shared, mutex-guarded record of change lines, hidden state
 * on every element, text and optional colour on labels, title, background image and tap action on
 * buttons, and name lookup in row controllers. Each element guards its own fields with its mutex.
 * Setters store the value and then record a line, and describe builds the one-line summary the
 * navigation prints for a screen.
 */
#include "watchkit/WKInterfaceObject.h"
#include "watchkit/WKRowController.h"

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

std::string colorText(const std::optional<uikit::UIColor>& color) {
    // An unset colour is written as "default".
    return color ? color->description() : "default";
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
    return std::exchange(record.lines, {});
}

void WKInterfaceObject::setHidden(bool hidden) {
    std::lock_guard lock(mutex_);
    hidden_ = hidden;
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

void WKInterfaceLabel::setTextColor(std::optional<uikit::UIColor> color) {
    std::lock_guard lock(mutex_);
    textColor_ = color;
    record(name() + " colour " + colorText(color));
}

std::optional<uikit::UIColor> WKInterfaceLabel::textColor() const {
    std::lock_guard lock(mutex_);
    return textColor_;
}

std::string WKInterfaceLabel::describe() const {
    std::lock_guard lock(mutex_);
    std::string line = name() + " " + quoted(text_);
    // The colour is appended only when set, so clearing it with nullopt returns the line to just
    // the name and quoted text.
    if (textColor_)
        line += " " + textColor_->description();
    return line;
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

void WKInterfaceButton::setBackgroundImageNamed(std::optional<std::string> imageName) {
    std::lock_guard lock(mutex_);
    backgroundImageName_ = std::move(imageName);
    // Clearing the image with nullopt records "none".
    record(name() + " background " + (backgroundImageName_ ? quoted(*backgroundImageName_) : "none"));
}

std::optional<std::string> WKInterfaceButton::backgroundImageName() const {
    std::lock_guard lock(mutex_);
    return backgroundImageName_;
}

void WKInterfaceButton::setAction(Action action) {
    std::lock_guard lock(mutex_);
    action_ = std::move(action);
}

bool WKInterfaceButton::tap() {
    Action action;
    {
        std::lock_guard lock(mutex_);
        // Hidden buttons and buttons without an action return false without running anything.
        if (isHiddenLocked() || !action_)
            return false;
        // The action is copied so the call below runs without the button's lock held, even if
        // setAction replaces the stored one meanwhile.
        action = action_;
    }
    // Outside the lock: the action may well change this button.
    action();
    return true;
}

std::string WKInterfaceButton::describe() const {
    std::lock_guard lock(mutex_);
    std::string line = name() + " button";
    // An empty title is left out, giving lines such as save button on "ButtonOxygenBackground".
    if (!title_.empty())
        line += " " + quoted(title_);
    if (backgroundImageName_)
        line += " on " + quoted(*backgroundImageName_);
    return line;
}

// Same first-match linear scan as the controller's lookup; null when no element has the name.
std::shared_ptr<WKInterfaceObject> WKRowController::interfaceObject(const std::string& name) const {
    for (const auto& object : objects_)
        if (object->name() == name)
            return object;
    return nullptr;
}

} // namespace watchkit
