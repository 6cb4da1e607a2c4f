/*
 * Holds one process-wide navigation state: root pages with the index of the page in front, a stack
 * of pushed screens covering them, an optional page orientation, a visibility flag and a list of
 * navigation lines. The front is the top pushed screen, else the current page. Each change runs
 * leaveFront to deactivate the old front, then changes the lists, then enterFront to activate and
 * show the new front, which happens only while the interface is visible.
 */
#include "watchkit/WKInterfaceNavigation.h"

#include "foundation/Escaping.h"

#include "watchkit/WKInterfaceTable.h"
#include "watchkit/WKStoryboard.h"

#include <algorithm>

namespace watchkit {

namespace {

std::string joined(const std::vector<std::shared_ptr<WKInterfaceController>>& screens) {
    std::string text;
    // The separator goes only between identifiers, so A, B and C give "A | B | C".
    for (const auto& screen : screens)
        text += (text.empty() ? "" : " | ") + screen->identifier();
    return text;
}

} // namespace

WKInterfaceNavigation& WKInterfaceNavigation::shared() {
    static WKInterfaceNavigation* navigation = new WKInterfaceNavigation; // never destroyed
    return *navigation;
}

std::shared_ptr<WKInterfaceController> WKInterfaceNavigation::front() const {
    if (!pushed_.empty())
        return pushed_.back();
    if (currentPage_ < pages_.size())
        return pages_[currentPage_];
    return nullptr;
}

void WKInterfaceNavigation::leaveFront() {
    // Only an active front is deactivated, so a front that never activated while hidden gets no
    // didDeactivate.
    if (auto screen = front(); screen && screen->isActive())
        screen->deactivate();
}

void WKInterfaceNavigation::enterFront() {
    // While hidden nothing activates; setVisible(true) runs this again later.
    if (!visible_)
        return;
    if (auto screen = front(); screen && !screen->isActive()) {
        screen->activate();
        screen->appear();
    }
}

void WKInterfaceNavigation::reloadRoot(const std::vector<std::string>& names,
                                       const std::vector<Context>& contexts,
                                       std::optional<WKPageOrientation> orientation, std::size_t pageIndex) {
    // Must run before the lists are cleared, since afterwards front() can no longer find the old
    // screen.
    leaveFront();
    // The old screens go before the new ones are made, as the platform tears down first.
    pushed_.clear();
    pages_.clear();
    orientation_ = orientation;
    currentPage_ = 0;
    // Kept parallel to pages_ so a name missing from the storyboard does not shift the contexts:
    // each made page takes the context at its own name's index, or an empty Context when the list
    // is shorter.
    std::vector<Context> madeContexts;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto screen = WKStoryboard::shared().instantiateController(names[i]);
        if (!screen) {
            record_.push_back("no screen " + foundation::quotedText(names[i]) + " in the storyboard");
            continue;
        }
        pages_.push_back(screen);
        madeContexts.push_back(i < contexts.size() ? contexts[i] : Context{});
    }
    // An index past the pages made falls back to page 0; with no pages made, front() returns null
    // because 0 is not below 0.
    currentPage_ = pageIndex < pages_.size() ? pageIndex : 0;
    // Page numbers in the record are 1-based: pageIndex 1 over A, B, C gives "page 2 in front".
    if (orientation_)
        record_.push_back(std::string("root pages") +
                          (*orientation_ == WKPageOrientation::vertical ? " (vertical)" : "") + ": " +
                          joined(pages_) + ", page " + std::to_string(currentPage_ + 1) + " in front");
    else
        record_.push_back("root: " + joined(pages_));
    // Every page wakes at once, each with its own context. A copy of the list: a screen may
    // not navigate from here, but it must not pull its own page away either.
    const auto woken = pages_;
    // Every page is woken before enterFront, so all awake calls come before the front's
    // willActivate.
    for (std::size_t i = 0; i < woken.size(); ++i)
        woken[i]->awake(madeContexts[i]);
    enterFront();
}

void WKInterfaceNavigation::push(const std::string& name, const Context& context) {
    // Looked up before leaveFront, so a missing name leaves the current front active and the
    // stacks untouched.
    auto screen = WKStoryboard::shared().instantiateController(name);
    if (!screen) {
        record_.push_back("no screen " + foundation::quotedText(name) + " in the storyboard");
        return;
    }
    leaveFront();
    pushed_.push_back(screen);
    record_.push_back("push: " + name);
    // The new screen is woken before it activates, giving awake, willActivate, didAppear after the
    // old front's didDeactivate.
    screen->awake(context);
    enterFront();
}

bool WKInterfaceNavigation::goBack() {
    // Root pages are never popped; with nothing pushed this returns false and changes nothing.
    if (pushed_.empty())
        return false;
    leaveFront();
    pushed_.pop_back();
    // front() is read after the pop, so the line names the screen now uncovered.
    record_.push_back("back to: " + (front() ? front()->identifier() : std::string("nothing")));
    enterFront();
    return true;
}

bool WKInterfaceNavigation::swipeToPage(std::size_t pageIndex) {
    // Swiping needs a paged root, no pushed screen on top, and an index among the pages.
    if (!orientation_ || !pushed_.empty() || pageIndex >= pages_.size())
        return false;
    // Already in front: true without any activation calls.
    if (pageIndex == currentPage_)
        return true;
    leaveFront();
    currentPage_ = pageIndex;
    record_.push_back("page " + std::to_string(pageIndex + 1) +
                      " in front: " + pages_[pageIndex]->identifier());
    enterFront();
    return true;
}

void WKInterfaceNavigation::setVisible(bool visible) {
    if (visible == visible_)
        return;
    // Hiding deactivates the front before the flag changes; showing sets the flag first because
    // enterFront returns early while it is false.
    if (!visible)
        leaveFront();
    visible_ = visible;
    if (visible)
        enterFront();
}

std::vector<std::string> WKInterfaceNavigation::describeFront() const {
    auto screen = front();
    if (!screen)
        return {"screen: none"};
    std::string heading = "screen: " + screen->identifier();
    // Page position is shown only when the root is paged and no screen is pushed.
    if (pushed_.empty() && orientation_)
        heading +=
            " (page " + std::to_string(currentPage_ + 1) + " of " + std::to_string(pages_.size()) + ")";
    if (!screen->isActive())
        heading += ", not active";
    std::vector<std::string> lines{heading};
    auto describeObjects = [&](const std::vector<std::shared_ptr<WKInterfaceObject>>& objects,
                               const std::string& indent) {
        for (const auto& object : objects)
            lines.push_back(indent + object->describe() + (object->isHidden() ? " (hidden)" : ""));
    };
    // Each element is indented by two spaces; a shown table also lists its rows by 1-based number
    // and type, with each row controller's elements indented by six.
    for (const auto& object : screen->interfaceObjects()) {
        lines.push_back("  " + object->describe() + (object->isHidden() ? " (hidden)" : ""));
        auto table = std::dynamic_pointer_cast<WKInterfaceTable>(object);
        // Hidden tables and elements that are not tables list no rows.
        if (!table || table->isHidden())
            continue;
        for (std::size_t row = 0; row < table->numberOfRows(); ++row) {
            lines.push_back("    row " + std::to_string(row + 1) + " " + table->rowTypeAtIndex(row));
            if (auto controller = table->rowControllerAtIndex(row))
                describeObjects(controller->interfaceObjects(), "      ");
        }
    }
    return lines;
}

std::vector<std::string> WKInterfaceNavigation::takeRecord() {
    return std::exchange(record_, {});
}

// Clears all state without deactivating the current front and leaves the interface hidden, so
// setVisible(true) is needed before screens activate again.
void WKInterfaceNavigation::reset() {
    pages_.clear();
    pushed_.clear();
    orientation_.reset();
    currentPage_ = 0;
    visible_ = false;
    record_.clear();
}

} // namespace watchkit
