#include "ui/View.h"

namespace ui {

static_assert(std::variant_size_v<ViewContent> == static_cast<std::size_t>(ViewKind::custom) + 1,
              "ViewKind lists the kinds of ViewContent in order");

std::string_view name(AccentedRenderingMode mode) {
    switch (mode) {
    case AccentedRenderingMode::fullColor:
        return "fullColor";
    case AccentedRenderingMode::accented:
        return "accented";
    case AccentedRenderingMode::desaturated:
        return "desaturated";
    case AccentedRenderingMode::accentedDesaturated:
        return "accentedDesaturated";
    }
    return "unknown";
}

std::string_view name(ContainerBackgroundPlacement placement) {
    switch (placement) {
    case ContainerBackgroundPlacement::widget:
        return "widget";
    }
    return "unknown";
}

View::View()
    : View(make(EmptyNode{})) {}

View::View(const Color& color)
    : View(make(ColorNode{color})) {}

View View::make(ViewContent content, std::vector<View> children) {
    return View(std::make_shared<const detail::Node>(
        detail::Node{std::move(content), std::move(children), std::vector<Modifier>{}}));
}

ViewKind View::kind() const {
    return static_cast<ViewKind>(node_->content.index());
}
const ViewContent& View::content() const {
    return node_->content;
}
const std::vector<View>& View::children() const {
    return node_->children;
}
const std::vector<Modifier>& View::modifiers() const {
    return node_->modifiers;
}

View View::withModifier(Modifier modifier) const {
    auto node = std::make_shared<detail::Node>(*node_);
    node->modifiers.push_back(std::move(modifier));
    return View(std::move(node));
}

View View::withContent(ViewContent content) const {
    auto node = std::make_shared<detail::Node>(*node_);
    node->content = std::move(content);
    return View(std::move(node));
}

View View::resolved(const Environment& environment) const {
    auto node = std::make_shared<detail::Node>(*node_);
    if (const auto* custom = std::get_if<CustomNode>(&node->content))
        node->children = {custom->body->body(environment)};
    for (auto& child : node->children)
        child = child.resolved(environment);
    for (auto& modifier : node->modifiers) {
        if (auto* background = std::get_if<Background>(&modifier))
            background->content = background->content.resolved(environment);
        else if (auto* clip = std::get_if<ClipShape>(&modifier))
            clip->shape = clip->shape.resolved(environment);
        else if (auto* container = std::get_if<ContainerBackground>(&modifier))
            container->content = container->content.resolved(environment);
    }
    return View(std::move(node));
}

View View::padding(EdgeSet edges, double length) const {
    return withModifier(Padding{edges, length});
}
View View::padding(double length) const {
    return padding(EdgeSet::all, length);
}
View View::frame(std::optional<double> width, std::optional<double> height, Alignment alignment) const {
    return withModifier(Frame{width, height, alignment});
}
View View::frame(const FlexibleFrame& frame) const {
    return withModifier(frame);
}
View View::opacity(double opacity) const {
    return withModifier(Opacity{opacity});
}
View View::font(Font font) const {
    return withModifier(FontModifier{font});
}
View View::fontWeight(Font::Weight weight) const {
    return withModifier(FontWeightModifier{weight});
}
View View::foregroundColor(Color color) const {
    return withModifier(ForegroundColor{std::move(color)});
}
View View::foregroundStyle(Color style) const {
    return withModifier(ForegroundStyle{std::move(style)});
}
View View::lineLimit(std::optional<int> lines) const {
    return withModifier(LineLimit{lines});
}
View View::multilineTextAlignment(TextAlignment alignment) const {
    return withModifier(MultilineTextAlignment{alignment});
}
View View::background(View content, Alignment alignment) const {
    return withModifier(Background{std::move(content), alignment});
}
View View::clipShape(View shape) const {
    return withModifier(ClipShape{std::move(shape)});
}
View View::aspectRatio(std::optional<double> ratio, ContentMode contentMode) const {
    return withModifier(AspectRatio{ratio, contentMode});
}
View View::scaledToFill() const {
    return aspectRatio(std::nullopt, ContentMode::fill);
}
View View::scaledToFit() const {
    return aspectRatio(std::nullopt, ContentMode::fit);
}
View View::unredacted() const {
    return withModifier(Unredacted{});
}
View View::widgetURL(std::string url) const {
    return withModifier(WidgetURL{std::move(url)});
}
View View::widgetURL(const std::optional<foundation::URL>& url) const {
    return url ? widgetURL(url->absoluteString()) : *this;
}
View View::widgetAccentable(bool accentable) const {
    return withModifier(WidgetAccentable{accentable});
}
View View::containerBackground(ContainerBackgroundPlacement placement, Alignment alignment,
                               View content) const {
    return withModifier(ContainerBackground{placement, alignment, std::move(content)});
}
View View::gaugeStyle(GaugeStyle style) const {
    return withModifier(GaugeStyleModifier{style});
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
View Group(std::vector<View> children) {
    return View::make(GroupNode{}, std::move(children));
}
View EmptyView() {
    return View();
}

View If(bool condition, View then) {
    std::vector<View> chosen;
    if (condition)
        chosen.push_back(std::move(then));
    return View::make(ConditionalNode{condition}, std::move(chosen));
}

View If(bool condition, View then, View otherwise) {
    return View::make(ConditionalNode{condition}, {condition ? std::move(then) : std::move(otherwise)});
}

View Gauge(double value, ClosedRange in, View label, View currentValueLabel) {
    return View::make(GaugeNode{value, in.lowerBound, in.upperBound},
                      {std::move(label), std::move(currentValueLabel)});
}

View Link(std::string destination, View label) {
    return View::make(LinkNode{std::move(destination)}, {std::move(label)});
}

View Link(const foundation::URL& destination, View label) {
    return Link(destination.absoluteString(), std::move(label));
}

} // namespace ui
