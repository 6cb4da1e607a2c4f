#pragma once

#include "watchkit/WKInterfaceObject.h"

#include <any>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace watchkit {

// What a screen is given when it is made: anything, or nothing (an empty any).
using Context = std::any;

enum class WKPageOrientation { horizontal, vertical };

// One screen. The platform (WKInterfaceNavigation, played by a program or a test) makes it
// from the storyboard, calls awakeWithContext once, then willActivate and didAppear each time
// it comes in front and didDeactivate each time it leaves, on the main thread. Subclasses
// override those and call the base first. The controller owns the elements its storyboard
// made; subclasses reach them through weak outlets.
class WKInterfaceController {
public:
    explicit WKInterfaceController(std::string identifier)
        : identifier_(std::move(identifier)) {}
    virtual ~WKInterfaceController() = default;
    WKInterfaceController(const WKInterfaceController&) = delete;
    WKInterfaceController& operator=(const WKInterfaceController&) = delete;

    const std::string& identifier() const { return identifier_; }
    bool isActive() const { return active_; }

    // The platform's calls.
    void awake(const Context& context) { awakeWithContext(context); }
    void activate();
    void appear() { didAppear(); }
    void deactivate();

    // The storyboard's elements in the order it made them.
    const std::vector<std::shared_ptr<WKInterfaceObject>>& interfaceObjects() const { return objects_; }
    // Used by the storyboard: the controller keeps the element for its lifetime.
    void addInterfaceObject(std::shared_ptr<WKInterfaceObject> object) {
        objects_.push_back(std::move(object));
    }
    // The element of that outlet name, if the screen has one.
    std::shared_ptr<WKInterfaceObject> interfaceObject(const std::string& name) const;

    // Shows the screen of that storyboard identifier in front of this one; going back returns.
    void pushControllerWithName(const std::string& name, const Context& context);

    // Replaces the whole interface: one screen per pair, or side-by-side pages with one in
    // front. Contexts may be fewer than names (missing ones are empty).
    static void
    reloadRootControllers(const std::vector<std::pair<std::string, Context>>& withNamesAndContexts);
    static void reloadRootPageControllersWithNames(const std::vector<std::string>& names,
                                                   const std::vector<Context>& contexts,
                                                   WKPageOrientation orientation, std::size_t pageIndex);

protected:
    virtual void awakeWithContext(const Context&) {}
    virtual void willActivate() {}
    virtual void didAppear() {}
    virtual void didDeactivate() {}

private:
    std::string identifier_;
    bool active_ = false;
    std::vector<std::shared_ptr<WKInterfaceObject>> objects_;
};

} // namespace watchkit
