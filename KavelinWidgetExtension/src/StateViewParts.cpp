#include "StateViewParts.h"

#include "widget/WidgetResources.h"

#include "ui/Shape.h"
#include "ui/Text.h"

namespace widget {

using namespace ui;
using widgetkit::WidgetRenderingMode;

View emptyState(const EmptyStateStyle& style, StateVariant variant, WidgetRenderingMode renderingMode) {
    const auto color = namedColor(style.color);
    const auto prompt =
        Text(localizedText(LocalizedKey::addFirstValue)).font(semibold16()).foregroundColor(color);
    if (variant == StateVariant::plain)
        return ZStack(Alignment::center,
                      {namedColor(colors::background),
                       VStack(HorizontalAlignment::center, 17,
                              {namedImage(style.image).resizable().frame(59, 59), prompt})});
    return ZStack(
               Alignment::center,
               {If(renderingMode != WidgetRenderingMode::accented, namedColor(colors::background)),
                VStack(
                    HorizontalAlignment::center, 17,
                    {systemSymbol(symbols::plusCircleFill).resizable().frame(59, 59).foregroundStyle(color),
                     prompt})})
        .widgetAccentable(true);
}

View memberPhoto(const Image& photo, const Color& ringColor, StateVariant variant, int iOSMajorVersion) {
    auto image = photo.resizable();
    if (variant == StateVariant::accentable && iOSMajorVersion >= 18)
        image = image.widgetAccentedRenderingMode(widgetkit::WidgetAccentedRenderingMode::fullColor);
    return ZStack(Alignment::center, {image.scaledToFill().frame(82, 82).clipShape(Circle()),
                                      Circle().stroke(ringColor, StrokeStyle{.lineWidth = 4}).frame(82, 82)});
}

} // namespace widget
