#pragma once

#include "foundation/Escaping.h"
#include "uikit/UIColor.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace watchkit {

// An element of a screen, made by the storyboard under its outlet name. Its state may be set
// from any thread (the watch's screens set labels from background handlers); every change is
// also recorded process-wide, in order, so that a program or a test sees what the user saw.
class WKInterfaceObject {
public:
    explicit WKInterfaceObject(std::string name)
        : name_(std::move(name)) {}
    virtual ~WKInterfaceObject() = default;
    WKInterfaceObject(const WKInterfaceObject&) = delete;
    WKInterfaceObject& operator=(const WKInterfaceObject&) = delete;

    const std::string& name() const { return name_; }

    void setHidden(bool hidden);
    bool isHidden() const;

    // The element as a person reads it, one line, without the hidden mark
    // ("oxygenValue \"97%\"").
    virtual std::string describe() const = 0;

    // The changes so far, one line each ("oxygenValue text \"97%\"", "pulseButton hidden"),
    // leaving the record empty.
    static std::vector<std::string> takeRecord();

protected:
    static void record(std::string line);
    static std::string quoted(const std::string& text) { return foundation::quotedText(text); }
    // With mutex_ held.
    bool isHiddenLocked() const { return hidden_; }
    mutable std::mutex mutex_;

private:
    std::string name_;
    bool hidden_ = false;
};

class WKInterfaceLabel final : public WKInterfaceObject {
public:
    WKInterfaceLabel(std::string name, std::string text)
        : WKInterfaceObject(std::move(name))
        , text_(std::move(text)) {}

    void setText(const std::string& text);
    std::string text() const;

    // No colour is the label's own, the one the storyboard gave it.
    void setTextColor(std::optional<uikit::UIColor> color);
    std::optional<uikit::UIColor> textColor() const;

    std::string describe() const override;

private:
    std::string text_;
    std::optional<uikit::UIColor> textColor_;
};

class WKInterfaceButton final : public WKInterfaceObject {
public:
    using Action = std::function<void()>;

    WKInterfaceButton(std::string name, std::string title)
        : WKInterfaceObject(std::move(name))
        , title_(std::move(title)) {}

    void setTitle(const std::string& title);
    std::string title() const;

    // The image drawn behind the title, by asset name; no name draws none.
    void setBackgroundImageNamed(std::optional<std::string> imageName);
    std::optional<std::string> backgroundImageName() const;

    // The storyboard connects the action to the screen that owns the button.
    void setAction(Action action);

    // The user taps the button: a hidden button cannot be tapped and one without an action
    // does nothing. Answers whether the tap reached an action. Main thread.
    bool tap();

    std::string describe() const override;

private:
    std::string title_;
    std::optional<std::string> backgroundImageName_;
    Action action_;
};

} // namespace watchkit
