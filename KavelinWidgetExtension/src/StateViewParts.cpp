/*
 * Builds the view pieces the widgets share: the background, the empty state, the member photo, the
 * age of a value and the corner plus. Each piece takes a StateVariant. The plain variant draws
 * bundled pictures and keeps its background. The accentable variant uses system symbols and lets
 * the system tint parts in accented rendering. Sizes are fixed points, so callers choose only the
 * side of the corner plus.
 */
#include "StateViewParts.h"

#include "widget/WidgetResources.h"

#include "ui/Shape.h"

namespace widget {

using namespace ui;
using widgetkit::WidgetRenderingMode;

View widgetBackground(StateVariant variant, WidgetRenderingMode renderingMode) {
    // The plain variant keeps its background in any rendering mode.
    if (variant == StateVariant::plain)
        return namedColor(colors::background);
    return If(renderingMode != WidgetRenderingMode::accented, namedColor(colors::background));
}

View emptyState(const WidgetStyle& style, StateVariant variant, WidgetRenderingMode renderingMode) {
    const bool plain = variant == StateVariant::plain;
    const auto color = namedColor(style.emptyColor);
    const View plus =
        plain ? View(namedImage(style.emptyImage).resizable().frame(59, 59))
              : systemSymbol(symbols::plusCircleFill).resizable().frame(59, 59).foregroundStyle(color);
    const View stack = ZStack(
        Alignment::center,
        {widgetBackground(variant, renderingMode),
         VStack(
             HorizontalAlignment::center, 17,
             {plus,
              Text(localizedText(LocalizedKey::addFirstValue)).font(semibold16()).foregroundColor(color)})});
    // Marking the whole stack accentable lets the system tint the sign and text together in
    // accented rendering; the plain stack stays as drawn.
    return plain ? stack : stack.widgetAccentable(true);
}

View memberPhoto(const Image& photo, const Color& ringColor, StateVariant variant,
                 const SystemFeatures& features) {
    auto image = photo.resizable();
    if (variant == StateVariant::accentable && features.photoKeepsColorsWhenAccented)
        image = image.widgetAccentedRenderingMode(widgetkit::WidgetAccentedRenderingMode::fullColor);
    // Filling before framing and clipping crops a photo of any shape to the circle, and the
    // 4-point ring is drawn on the same 82-point frame.
    return ZStack(Alignment::center, {image.scaledToFill().frame(82, 82).clipShape(Circle()),
                                      Circle().stroke(ringColor, StrokeStyle{.lineWidth = 4}).frame(82, 82)});
}

View ageText(foundation::Date date, TextAlignment alignment, const Font& font, StateVariant variant) {
    const Text age(date, Text::DateStyle::relative);
    const View text = variant == StateVariant::plain ? View(age).multilineTextAlignment(alignment).font(font)
                                                     : View(age.font(font)).multilineTextAlignment(alignment);
    return text.foregroundColor(namedColor(colors::secondary));
}

View cornerPlus(const WidgetStyle& style, StateVariant variant, double side) {
    // The template rendering mode is what lets the foreground colour tint the bundled picture;
    // without it the picture keeps its own colours.
    if (variant == StateVariant::plain)
        return namedImage(images::plus)
            .renderingMode(TemplateRenderingMode::template_)
            .resizable()
            .foregroundColor(namedColor(style.plainPlusColor))
            .frame(side, side);
    return systemSymbol(symbols::plusCircleFill)
        .resizable()
        .frame(side, side)
        .foregroundStyle(namedColor(style.accentablePlusColor));
}

} // namespace widget
