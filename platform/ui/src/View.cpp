/*
 * Views are immutable handles to a shared Node holding a kind, children and modifiers.
 * withModifier and resolved copy that node instead of changing it, so views that share a node
 * never see each other's changes. resolved rebuilds the tree for an environment: the kind may
 * replace its children, the children are resolved recursively, and each modifier may offer a
 * resolved replacement. Each modifier method wraps its arguments in one modifier value through
 * modified.
 */
#include "ui/View.h"

namespace ui {

// By default a node keeps the children it was given.
std::vector<View> ViewNode::resolvedChildren(const std::vector<View>& children, const Environment&) const {
    return children;
}

// Null means the modifier needs no change, so resolved keeps the original.
std::shared_ptr<const ViewModifier> ViewModifier::resolved(const Environment&) const {
    return nullptr;
}

View::View(std::shared_ptr<const ViewNode> node, std::vector<View> children)
    : node_(std::make_shared<const detail::Node>(detail::Node{
          std::move(node), std::move(children), std::vector<std::shared_ptr<const ViewModifier>>{}})) {}

const ViewNode& View::node() const {
    return *node_->kind;
}
const std::vector<View>& View::children() const {
    return node_->children;
}
const std::vector<std::shared_ptr<const ViewModifier>>& View::modifiers() const {
    return node_->modifiers;
}

View View::withModifier(std::shared_ptr<const ViewModifier> modifier) const {
    // Modifiers keep the order in which they were applied, which is also the order the outline
    // prints them in.
    auto node = std::make_shared<detail::Node>(*node_);
    node->modifiers.push_back(std::move(modifier));
    return View(std::move(node));
}

View View::resolved(const Environment& environment) const {
    auto node = std::make_shared<detail::Node>(*node_);
    // Children are replaced before they are resolved, so a custom view's body is itself resolved,
    // and nested custom views unfold fully.
    node->children = node->kind->resolvedChildren(node->children, environment);
    for (auto& child : node->children)
        child = child.resolved(environment);
    for (auto& modifier : node->modifiers)
        if (auto resolved = modifier->resolved(environment))
            modifier = std::move(resolved);
    return View(std::move(node));
}

std::vector<View> CustomNode::resolvedChildren(const std::vector<View>&,
                                               const Environment& environment) const {
    // The given children are ignored; the body built for this environment becomes the only child.
    return {body->body(environment)};
}

View View::padding(EdgeSet edges, double length) const {
    return modified(Padding{edges, length});
}
View View::padding(double length) const {
    return padding(EdgeSet::all, length);
}
View View::frame(std::optional<double> width, std::optional<double> height, Alignment alignment) const {
    return modified(Frame{width, height, alignment});
}
View View::frame(const FlexibleFrame& frame) const {
    return modified(frame);
}
View View::opacity(double opacity) const {
    return modified(Opacity{opacity});
}
View View::font(Font font) const {
    return modified(FontModifier{font});
}
View View::fontWeight(Font::Weight weight) const {
    return modified(FontWeightModifier{weight});
}
View View::foregroundColor(Color color) const {
    return modified(ForegroundColor{std::move(color)});
}
View View::foregroundStyle(Color style) const {
    return modified(ForegroundStyle{std::move(style)});
}
View View::lineLimit(std::optional<int> lines) const {
    return modified(LineLimit{lines});
}
View View::multilineTextAlignment(TextAlignment alignment) const {
    return modified(MultilineTextAlignment{alignment});
}
View View::background(View content, Alignment alignment) const {
    return modified(Background{std::move(content), alignment});
}
View View::clipShape(View shape) const {
    return modified(ClipShape{std::move(shape)});
}
View View::aspectRatio(std::optional<double> ratio, ContentMode contentMode) const {
    return modified(AspectRatio{ratio, contentMode});
}
// Both scaled forms are aspectRatio with no ratio and differ only in content mode.
View View::scaledToFill() const {
    return aspectRatio(std::nullopt, ContentMode::fill);
}
View View::scaledToFit() const {
    return aspectRatio(std::nullopt, ContentMode::fit);
}
View View::unredacted() const {
    return modified(Unredacted{});
}
View View::widgetURL(std::string url) const {
    return modified(WidgetURL{std::move(url)});
}
View View::widgetURL(const std::optional<foundation::URL>& url) const {
    // A missing URL adds no modifier and returns this view unchanged.
    return url ? widgetURL(url->absoluteString()) : *this;
}
View View::widgetAccentable(bool accentable) const {
    return modified(WidgetAccentable{accentable});
}
View View::containerBackground(ContainerBackgroundPlacement placement, Alignment alignment,
                               View content) const {
    return modified(ContainerBackground{placement, alignment, std::move(content)});
}
View View::gaugeStyle(GaugeStyle style) const {
    return modified(GaugeStyleModifier{style});
}

} // namespace ui
