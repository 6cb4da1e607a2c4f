/*
 * Builds container views (empty, group, conditional and link nodes) that hold their children, and
 * outlines a link with its quoted destination.
 */
#include "ui/views/Containers.h"

#include "ui/OutlineWriter.h"

namespace ui {

NodeOutline LinkNode::describe() const {
    return {"Link(destination: " + outlining::quotedText(destination) + ")"};
}

View::View()
    : View(make(EmptyNode{})) {}

View Group(std::vector<View> children) {
    return View::make(GroupNode{}, std::move(children));
}
View EmptyView() {
    return View();
}

// A false condition with no alternative keeps a ConditionalNode with no children, so the condition
// still appears in the tree.
View If(bool condition, View then) {
    std::vector<View> chosen;
    if (condition)
        chosen.push_back(std::move(then));
    return View::make(ConditionalNode{condition}, std::move(chosen));
}

View If(bool condition, View then, View otherwise) {
    // Only the chosen branch is kept, as the single child.
    return View::make(ConditionalNode{condition}, {condition ? std::move(then) : std::move(otherwise)});
}

View Link(std::string destination, View label) {
    return View::make(LinkNode{std::move(destination)}, {std::move(label)});
}

View Link(const foundation::URL& destination, View label) {
    // A URL link is stored as its absolute string.
    return Link(destination.absoluteString(), std::move(label));
}

} // namespace ui
