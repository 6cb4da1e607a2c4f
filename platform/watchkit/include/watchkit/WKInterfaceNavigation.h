#pragma once

#include "watchkit/WKInterfaceController.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace watchkit {

// The platform's side of the interface: the root screen or pages, the page in front, the
// screens pushed over them, and which screen is active. Screens come in front active only
// while the interface is visible (the extension is active). Every change is recorded, in
// order, so that a program or a test sees where the user is.
//
// Main thread only; the screens it calls may not navigate from inside those calls (they
// dispatch, as the extension's do).
class WKInterfaceNavigation {
public:
    static WKInterfaceNavigation& shared();

    // The interface from storyboard names; names the storyboard does not hold are left out
    // and recorded.
    // A single name without orientation is one screen; otherwise the names are pages.
    void reloadRoot(const std::vector<std::string>& names, const std::vector<Context>& contexts,
                    std::optional<WKPageOrientation> orientation, std::size_t pageIndex);
    void push(const std::string& name, const Context& context);

    // The user's moves. Each answers false, changing nothing, when it is not possible here.
    bool goBack();
    bool swipeToPage(std::size_t pageIndex);

    // The extension became active (true) or stopped being active (false).
    void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    std::shared_ptr<WKInterfaceController> front() const;
    const std::vector<std::shared_ptr<WKInterfaceController>>& pages() const { return pages_; }
    bool isPaged() const { return orientation_.has_value(); }
    std::size_t currentPage() const { return currentPage_; }
    const std::vector<std::shared_ptr<WKInterfaceController>>& pushed() const { return pushed_; }

    // The screen in front as a person reads it: a heading with its identifier (and page, and
    // whether it is not active), then one line per element, indented, hidden ones marked, and
    // the elements of each shown table's rows below it.
    std::vector<std::string> describeFront() const;

    // The navigation so far ("root pages: A | B | C, page 1", "push PickerController"), leaving
    // the record empty.
    std::vector<std::string> takeRecord();

    // Drops every screen without calling them, and the record (tests).
    void reset();

private:
    void leaveFront();
    void enterFront();

    std::vector<std::shared_ptr<WKInterfaceController>> pages_;
    std::vector<std::shared_ptr<WKInterfaceController>> pushed_;
    std::optional<WKPageOrientation> orientation_;
    std::size_t currentPage_ = 0;
    bool visible_ = false;
    std::vector<std::string> record_;
};

} // namespace watchkit
