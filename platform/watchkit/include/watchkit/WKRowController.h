#pragma once

#include "watchkit/WKInterfaceObject.h"

#include <memory>
#include <string>
#include <vector>

namespace watchkit {

// The object behind one table row: the storyboard makes it for a row type, with the row's
// elements, and connects its outlets. Subclasses add the outlets and actions of their row.
class WKRowController {
public:
    WKRowController() = default;
    virtual ~WKRowController() = default;
    WKRowController(const WKRowController&) = delete;
    WKRowController& operator=(const WKRowController&) = delete;

    // The row's elements in the order the storyboard made them; the row owns them.
    const std::vector<std::shared_ptr<WKInterfaceObject>>& interfaceObjects() const { return objects_; }
    void addInterfaceObject(std::shared_ptr<WKInterfaceObject> object) {
        objects_.push_back(std::move(object));
    }

    // The element of that outlet name, if the row has one.
    std::shared_ptr<WKInterfaceObject> interfaceObject(const std::string& name) const;

private:
    std::vector<std::shared_ptr<WKInterfaceObject>> objects_;
};

} // namespace watchkit
