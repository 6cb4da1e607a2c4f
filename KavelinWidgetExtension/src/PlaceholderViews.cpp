/*
 * Draws two placeholders. The app placeholder is an icon over a caption on the widget background.
 * The member badge is a ringed circle holding the member's name and a plus, shown when there is no
 * photo. Each exists as a plain variant, whose body takes no environment and always draws in full
 * colour, and an accentable variant, which reads the rendering mode from the environment.
 * imagePlaceholder picks the variant type at run time from a StateVariant value.
 */
#include "widget/PlaceholderViews.h"

#include "StateViewParts.h"

#include "widget/WidgetResources.h"

#include "ui/Image.h"
#include "ui/Shape.h"
#include "ui/Text.h"

namespace widget {

using namespace ui;
using widgetkit::WidgetRenderingMode;

namespace {

View appPlaceholder(StateVariant variant, WidgetRenderingMode mode) {
    // The plain variant shows the app icon; the accentable one shows the clear icon.
    const auto icon = variant == StateVariant::plain ? images::appIcon : images::clearAppIcon;
    const View stack =
        ZStack(Alignment::center, {widgetBackground(variant, mode),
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
    // Plain: a grey filled circle under the name and a template plus, with a separate 4-point ring
    // stacked last, so the ring is drawn above the text.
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
    // In accented rendering the circle is left unfilled so only the ring and contents show; other
    // modes fill it grey like the plain variant.
    const auto fill = mode == WidgetRenderingMode::accented ? Color::clear() : namedColor(colors::gray8);
    // Here the ring is stroked on the filled circle itself, and the VStack gets 8 points of
    // vertical padding instead of a bottom pad on the plus.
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

template <StateVariant variant>
View AppPlaceholder<variant>::body() const requires(variant == StateVariant::plain) {
    return appPlaceholder(variant, WidgetRenderingMode::fullColor);
}

template <StateVariant variant>
View AppPlaceholder<variant>::body(const Environment& environment) const
    requires(variant == StateVariant::accentable) {
    return appPlaceholder(variant, renderingMode(environment));
}

template <StateVariant variant>
View ImagePlaceholder<variant>::body() const requires(variant == StateVariant::plain) {
    return imagePlaceholderBody(variant, WidgetRenderingMode::fullColor, memberName, accentColor);
}

template <StateVariant variant>
View ImagePlaceholder<variant>::body(const Environment& environment) const
    requires(variant == StateVariant::accentable) {
    return imagePlaceholderBody(variant, renderingMode(environment), memberName, accentColor);
}

// Explicit instantiations of all four combinations, so the member bodies defined here exist for
// other files.
template struct AppPlaceholder<StateVariant::plain>;
template struct AppPlaceholder<StateVariant::accentable>;
template struct ImagePlaceholder<StateVariant::plain>;
template struct ImagePlaceholder<StateVariant::accentable>;

// Takes the name and colour by value and moves them into the chosen view.
View imagePlaceholder(StateVariant variant, std::string memberName, Color accentColor) {
    if (variant == StateVariant::plain)
        return ImagePlaceholderView{std::move(memberName), std::move(accentColor)};
    return ImagePlaceholderViewAccentable{std::move(memberName), std::move(accentColor)};
}

} // namespace widget
