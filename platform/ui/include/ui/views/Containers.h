#pragma once

#include "foundation/URL.h"
#include "ui/ViewCore.h"

#include <string>
#include <vector>

// Nodes that only hold others: in a stack, what they hold takes their place.
namespace ui {

struct GroupNode {
    NodeOutline describe() const { return {"Group"}; }
    static constexpr bool holdsOnlyItsChildren = true;
};
// Holds nothing, takes no room.
struct EmptyNode {
    NodeOutline describe() const { return {"EmptyView"}; }
    static constexpr bool holdsOnlyItsChildren = true;
};
// The branch an "if" chose; its child is that branch's view, none for a false "if" without else.
struct ConditionalNode {
    bool condition = false;
    NodeOutline describe() const { return {condition ? "If(true)" : "If(false)"}; }
    static constexpr bool holdsOnlyItsChildren = true;
};
// A tap target opening a URL; its one child is the label.
struct LinkNode {
    std::string destination;
    NodeOutline describe() const;
    static constexpr bool holdsOnlyItsChildren = true;
};

// What holds nothing draws: no room, no paint.
class EmptyDrawable final : public Drawable {
public:
    std::string_view name() const override { return "Empty"; }
    Size sizeThatFits(Proposal, const LayoutContext&) const override { return {}; }
};

View Group(std::vector<View> children);
View EmptyView();
// `if condition { then }` and `if condition { then } else { otherwise }` in a view's body.
View If(bool condition, View then);
View If(bool condition, View then, View otherwise);
// Link(destination:label:)
View Link(std::string destination, View label);
View Link(const foundation::URL& destination, View label);

} // namespace ui
