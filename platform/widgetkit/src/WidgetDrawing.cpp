#include "widgetkit/WidgetDrawing.h"

#include "ui/drawing/ViewDrawing.h"

namespace widgetkit {

namespace {

using ui::Color;
using ui::Family;
using ui::ShapeKind;

constexpr double phoneScale = 3;
constexpr ui::ShapeGeometry widgetCorners{ShapeKind::roundedRectangle, 22};
constexpr Color homeScreen = Color::white();
constexpr Color lockScreen{0.16, 0.17, 0.19, 1};

} // namespace

Family drawingFamily(WidgetFamily family) {
    switch (family) {
    case WidgetFamily::systemSmall:
        return {"systemSmall", {170, 170}, phoneScale, widgetCorners, homeScreen, Color::black(), 17};
    case WidgetFamily::systemMedium:
        return {"systemMedium", {364, 170}, phoneScale, widgetCorners, homeScreen, Color::black(), 17};
    case WidgetFamily::systemLarge:
        return {"systemLarge", {364, 382}, phoneScale, widgetCorners, homeScreen, Color::black(), 17};
    case WidgetFamily::systemExtraLarge:
        return {"systemExtraLarge", {715, 338}, phoneScale, widgetCorners, homeScreen, Color::black(), 17};
    case WidgetFamily::accessoryCircular:
        return {"accessoryCircular", {76, 76},       phoneScale, {ShapeKind::circle, 0},
                lockScreen,          Color::white(), 15};
    case WidgetFamily::accessoryRectangular:
        return {"accessoryRectangular", {172, 76}, phoneScale, {ShapeKind::roundedRectangle, 12}, lockScreen,
                Color::white(),         15};
    case WidgetFamily::accessoryInline:
        return {"accessoryInline", {257, 26},      phoneScale, {ShapeKind::rectangle, 0},
                lockScreen,        Color::white(), 15};
    }
    return drawingFamily(WidgetFamily::systemSmall);
}

ui::RenderingStyle drawingStyle(WidgetRenderingMode mode) {
    return *ui::drawing::renderingStyleNamed(name(mode));
}

namespace detail {

void setDrawingFamily(ui::Environment& environment, const WidgetFamily& family) {
    environment.set(ui::familyKey, std::optional<Family>(drawingFamily(family)));
}

void setDrawingStyle(ui::Environment& environment, const WidgetRenderingMode& mode) {
    environment.set(ui::renderingStyleKey, drawingStyle(mode));
}

} // namespace detail

} // namespace widgetkit
