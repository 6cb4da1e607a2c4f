/*
 * Builds shape views and sets how they are painted. fill and stroke hand repaint_ a function that
 * sets one part of the ShapePaint, and the factories wrap a node in a Shape. A single corner
 * radius r becomes an r by r corner size.
 */
#include "ui/Shape.h"

namespace ui {

Shape Shape::fill(Color color) const {
    return repaint_(*this, [&](ShapePaint& paint) { paint.fill = std::move(color); });
}

Shape Shape::stroke(Color color, StrokeStyle style) const {
    return repaint_(*this, [&](ShapePaint& paint) {
        paint.stroke = ShapeStroke{std::move(color), std::move(style)};
    });
}

Shape Shape::stroke(Color color, double lineWidth) const {
    // Only the line width is set; every other StrokeStyle field keeps its default.
    StrokeStyle style;
    style.lineWidth = lineWidth;
    return stroke(std::move(color), std::move(style));
}

Shape Circle() {
    return Shape(CircleNode{});
}

Shape RoundedRectangle(double cornerRadius, RoundedCornerStyle style) {
    return RoundedRectangle(Size{cornerRadius, cornerRadius}, style);
}

Shape RoundedRectangle(Size cornerSize, RoundedCornerStyle style) {
    return Shape(RoundedRectangleNode{cornerSize, style, {}});
}

} // namespace ui
