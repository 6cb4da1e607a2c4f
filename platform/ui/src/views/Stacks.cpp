#include "ui/views/Stacks.h"

#include "ui/OutlineWriter.h"

namespace ui {

NodeOutline ZStackNode::describe() const {
    outlining::Arguments arguments;
    if (alignment != Alignment::center)
        arguments.add("alignment: " + outlining::name(alignment));
    return {arguments.in("ZStack")};
}

namespace {

template <class Node> NodeOutline describeStack(const Node& node, std::string_view head) {
    outlining::Arguments arguments;
    if (node.alignment != decltype(node.alignment)::center)
        arguments.add("alignment: " + outlining::name(node.alignment));
    arguments.add("spacing", node.spacing);
    return {arguments.in(head)};
}

} // namespace

NodeOutline VStackNode::describe() const {
    return describeStack(*this, "VStack");
}

NodeOutline HStackNode::describe() const {
    return describeStack(*this, "HStack");
}

View ZStack(Alignment alignment, std::vector<View> children) {
    return View::make(ZStackNode{alignment}, std::move(children));
}
View ZStack(std::vector<View> children) {
    return ZStack(Alignment::center, std::move(children));
}

View VStack(HorizontalAlignment alignment, std::optional<double> spacing, std::vector<View> children) {
    return View::make(VStackNode{alignment, spacing}, std::move(children));
}
View VStack(HorizontalAlignment alignment, std::vector<View> children) {
    return VStack(alignment, std::nullopt, std::move(children));
}
View VStack(std::vector<View> children) {
    return VStack(HorizontalAlignment::center, std::nullopt, std::move(children));
}

View HStack(VerticalAlignment alignment, std::optional<double> spacing, std::vector<View> children) {
    return View::make(HStackNode{alignment, spacing}, std::move(children));
}
View HStack(VerticalAlignment alignment, std::vector<View> children) {
    return HStack(alignment, std::nullopt, std::move(children));
}
View HStack(std::vector<View> children) {
    return HStack(VerticalAlignment::center, std::nullopt, std::move(children));
}

View Spacer() {
    return View::make(SpacerNode{});
}

} // namespace ui
