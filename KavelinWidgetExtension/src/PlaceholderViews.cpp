#include "widget/PlaceholderViews.h"

#include "widget/WidgetResources.h"

#include "ui/Image.h"
#include "ui/Shape.h"
#include "ui/Text.h"
#include "widgetkit/WidgetRenderingMode.h"

namespace widget {

using namespace ui;
using widgetkit::WidgetRenderingMode;

namespace {

// The widget background, left out in the accented rendering mode of the accentable variant.
View background(StateVariant variant, WidgetRenderingMode mode) {
    if (variant == StateVariant::plain)
        return namedColor(colors::background);
    return If(mode != WidgetRenderingMode::accented, namedColor(colors::background));
}

View appPlaceholder(StateVariant variant, WidgetRenderingMode mode) {
    const auto icon = variant == StateVariant::plain ? images::appIcon : images::clearAppIcon;
    const View stack =
        ZStack(Alignment::center, {background(variant, mode),
                                   VStack(HorizontalAlignment::center, 8,
                                          {namedImage(icon).resizable().frame(84, 84, Alignment::center),
                                           Text(localizedText(LocalizedKey::appPlaceholder))
                                               .font(medium18())
                                               .foregroundColor(namedColor(colors::blue))})});
    return variant == StateVariant::plain ? stack : stack.widgetAccentable(true);
}

View imagePlaceholderBody(StateVariant variant, WidgetRenderingMode mode, const std::string& memberName,
                          const Color& accentColor) {
    const StrokeStyle ring{.lineWidth = 4};
    if (variant == StateVariant::plain) {
        return ZStack(Alignment::center, {Circle().fill(namedColor(colors::gray8)).frame(82, 82),
                                          VStack(HorizontalAlignment::center, 4,
                                                 {Spacer(),
                                                  Text(memberName)
                                                      .font(mediumRounded16())
                                                      .aspectRatio(std::nullopt, ContentMode::fit)
                                                      .foregroundColor(accentColor)
                                                      .padding(EdgeSet::horizontal, 4),
                                                  namedImage(images::plus)
                                                      .renderingMode(TemplateRenderingMode::template_)
                                                      .foregroundColor(namedColor(colors::gray6))
                                                      .aspectRatio(1, ContentMode::fit)
                                                      .frame(18, 18)
                                                      .padding(Edge::bottom, 8)}),
                                          Circle().stroke(accentColor, ring).frame(82, 82)});
    }
    const auto fill = mode == WidgetRenderingMode::accented ? Color::clear() : namedColor(colors::gray8);
    return ZStack(Alignment::center, {Circle().fill(fill).stroke(accentColor, ring).frame(82, 82),
                                      VStack(HorizontalAlignment::center, 4,
                                             {Spacer(),
                                              Text(memberName)
                                                  .font(mediumRounded16())
                                                  .foregroundColor(accentColor)
                                                  .padding(EdgeSet::horizontal, 4),
                                              systemSymbol(symbols::plusCircleFill)
                                                  .resizable()
                                                  .frame(18, 18)
                                                  .foregroundStyle(namedColor(colors::gray6))})
                                          .padding(EdgeSet::vertical, 8)});
}

} // namespace

StateVariant stateVariant(int iOSMajorVersion) {
    return iOSMajorVersion >= 17 ? StateVariant::accentable : StateVariant::plain;
}

View AppPlaceholderView::body() const {
    return appPlaceholder(StateVariant::plain, WidgetRenderingMode::fullColor);
}

View AppPlaceholderViewAccentable::body(const Environment& environment) const {
    return appPlaceholder(StateVariant::accentable, environment[widgetkit::widgetRenderingModeKey]);
}

View ImagePlaceholderView::body() const {
    return imagePlaceholderBody(StateVariant::plain, WidgetRenderingMode::fullColor, memberName, accentColor);
}

View ImagePlaceholderViewAccentable::body(const Environment& environment) const {
    return imagePlaceholderBody(StateVariant::accentable, environment[widgetkit::widgetRenderingModeKey],
                                memberName, accentColor);
}

View imagePlaceholder(StateVariant variant, std::string memberName, Color accentColor) {
    if (variant == StateVariant::plain)
        return ImagePlaceholderView{std::move(memberName), std::move(accentColor)};
    return ImagePlaceholderViewAccentable{std::move(memberName), std::move(accentColor)};
}

} // namespace widget
