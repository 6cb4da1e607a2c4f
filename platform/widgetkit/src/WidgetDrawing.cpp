/*
 * Maps widget families to the drawing spaces the view framework draws into, and rendering modes to
 * its named rendering styles. The detail setters are the hooks the environment keys call, so
 * setting a family or mode also sets the drawing's space and style. Home-screen families share a
 * white background, black text and 22-point rounded corners. Lock-screen families use a dark
 * ground, white text and an outline of their own.
 */
#include "widgetkit/WidgetDrawing.h"

#include "ui/drawing/ViewDrawing.h"

namespace widgetkit {

namespace {

using ui::Color;
using ui::Family;
using ui::ShapeKind;

// One scale for every family, on the home screen and the lock screen alike.
constexpr double phoneScale = 3;
constexpr ui::ShapeGeometry widgetCorners{ShapeKind::roundedRectangle, 22};
// An opaque dark grey, drawn as the ground behind lock-screen widgets.
constexpr Color lockScreen{0.16, 0.17, 0.19, 1};

// A home-screen widget: black text on the system's white widget background.
constexpr Family homeScreenWidget(std::string_view name, ui::Size size) {
    // The final true is what separates these from the lock-screen families, which pass false.
    return {name, size, phoneScale, widgetCorners, Color::white(), Color::black(), 17, true};
}

// A lock-screen widget: white text straight on the lock screen, which never shows a widget's
// container background, whatever the rendering mode.
constexpr Family lockScreenWidget(std::string_view name, ui::Size size, ui::ShapeGeometry outline) {
    return {name, size, phoneScale, outline, lockScreen, Color::white(), 15, false};
}

} // namespace

Family drawingFamily(WidgetFamily family) {
    switch (family) {
    case WidgetFamily::systemSmall:
        return homeScreenWidget("systemSmall", {170, 170});
    case WidgetFamily::systemMedium:
        return homeScreenWidget("systemMedium", {364, 170});
    case WidgetFamily::systemLarge:
        return homeScreenWidget("systemLarge", {364, 382});
    case WidgetFamily::systemExtraLarge:
        return homeScreenWidget("systemExtraLarge", {715, 338});
    case WidgetFamily::accessoryCircular:
        return lockScreenWidget("accessoryCircular", {76, 76}, {ShapeKind::circle, 0});
    case WidgetFamily::accessoryRectangular:
        return lockScreenWidget("accessoryRectangular", {172, 76}, {ShapeKind::roundedRectangle, 12});
    case WidgetFamily::accessoryInline:
        return lockScreenWidget("accessoryInline", {257, 26}, {ShapeKind::rectangle, 0});
    }
    // Reached only for a value outside the enumerators. It recurses once and yields the
    // systemSmall space.
    return drawingFamily(WidgetFamily::systemSmall);
}

ui::RenderingStyle drawingStyle(WidgetRenderingMode mode) {
    // Looks the style up by the mode's name ("fullColor", "accented" or "vibrant"), so those names
    // must match the drawing library's style names.
    return *ui::drawing::renderingStyleNamed(name(mode));
}

namespace detail {

void setDrawingFamily(ui::Environment& environment, const WidgetFamily& family) {
    // familyKey holds an optional, which stays empty until a family is set, so the space is
    // wrapped in one.
    environment.set(ui::familyKey, std::optional<Family>(drawingFamily(family)));
}

void setDrawingStyle(ui::Environment& environment, const WidgetRenderingMode& mode) {
    environment.set(ui::renderingStyleKey, drawingStyle(mode));
}

} // namespace detail

} // namespace widgetkit
