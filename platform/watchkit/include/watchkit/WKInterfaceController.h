#pragma once

#include "watchkit/WKInterfaceObject.h"

#include <memory>
#include <string>
#include <vector>

namespace watchkit {

// One screen. The platform (a program or a test) calls activate() when it comes on screen and
// deactivate() when it leaves, on the main thread; subclasses override willActivate and
// didDeactivate and call the base first. The controller owns the elements its storyboard made;
// subclasses reach them through weak outlets.
class WKInterfaceController {
public:
    explicit WKInterfaceController(std::string identifier)
        : identifier_(std::move(identifier)) {}
    virtual ~WKInterfaceController() = default;
    WKInterfaceController(const WKInterfaceController&) = delete;
    WKInterfaceController& operator=(const WKInterfaceController&) = delete;

    const std::string& identifier() const { return identifier_; }
    bool isActive() const { return active_; }

    void activate();
    void deactivate();

    // The storyboard's elements in the order it made them.
    const std::vector<std::shared_ptr<WKInterfaceObject>>& interfaceObjects() const { return objects_; }
    // Used by the storyboard: the controller keeps the element for its lifetime.
    void addInterfaceObject(std::shared_ptr<WKInterfaceObject> object) {
        objects_.push_back(std::move(object));
    }

protected:
    virtual void willActivate() {}
    virtual void didDeactivate() {}

private:
    std::string identifier_;
    bool active_ = false;
    std::vector<std::shared_ptr<WKInterfaceObject>> objects_;
};

} // namespace watchkit
