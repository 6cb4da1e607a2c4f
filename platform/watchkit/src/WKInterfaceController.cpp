/*
 * Forwards navigation requests from any screen controller to the shared WKInterfaceNavigation,
 * which builds screens from the storyboard and moves activation between them. The controller
 * itself only flips its active flag around its hooks and looks up its elements by name.
 */
#include "watchkit/WKInterfaceController.h"

#include "watchkit/WKInterfaceNavigation.h"

namespace watchkit {

void WKInterfaceController::activate() {
    active_ = true;
    willActivate();
}

void WKInterfaceController::deactivate() {
    active_ = false;
    didDeactivate();
}

// Linear scan that returns the first element with the name, or null when none matches.
std::shared_ptr<WKInterfaceObject> WKInterfaceController::interfaceObject(const std::string& name) const {
    for (const auto& object : objects_)
        if (object->name() == name)
            return object;
    return nullptr;
}

void WKInterfaceController::pushControllerWithName(const std::string& name, const Context& context) {
    WKInterfaceNavigation::shared().push(name, context);
}

void WKInterfaceController::reloadRootControllers(
    const std::vector<std::pair<std::string, Context>>& withNamesAndContexts) {
    std::vector<std::string> names;
    std::vector<Context> contexts;
    for (const auto& [name, context] : withNamesAndContexts) {
        names.push_back(name);
        contexts.push_back(context);
    }
    // Several pairs make pages, as on the platform.
    std::optional<WKPageOrientation> orientation;
    // Counted before any storyboard lookup, so two names where one is missing still give a paged
    // root, as in the test where C and Missing yield "root pages: C".
    if (names.size() > 1)
        orientation = WKPageOrientation::horizontal;
    // A reload through this path always starts at page 0 of the pages made.
    WKInterfaceNavigation::shared().reloadRoot(names, contexts, orientation, 0);
}

void WKInterfaceController::reloadRootPageControllersWithNames(const std::vector<std::string>& names,
                                                               const std::vector<Context>& contexts,
                                                               WKPageOrientation orientation,
                                                               std::size_t pageIndex) {
    // An out-of-range pageIndex is not checked here; reloadRoot falls back to page 0.
    WKInterfaceNavigation::shared().reloadRoot(names, contexts, orientation, pageIndex);
}

} // namespace watchkit
