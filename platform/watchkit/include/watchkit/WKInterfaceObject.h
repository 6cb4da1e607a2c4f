#pragma once

#include <mutex>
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

    // The changes so far, one line each ("oxygenValue text \"97%\"", "pulseButton hidden"),
    // leaving the record empty.
    static std::vector<std::string> takeRecord();

protected:
    static void record(std::string line);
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

private:
    std::string text_;
};

class WKInterfaceButton final : public WKInterfaceObject {
public:
    WKInterfaceButton(std::string name, std::string title)
        : WKInterfaceObject(std::move(name))
        , title_(std::move(title)) {}

    void setTitle(const std::string& title);
    std::string title() const;

private:
    std::string title_;
};

} // namespace watchkit
