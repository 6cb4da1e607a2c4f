#include "ui/Shape.h"

namespace ui {

Shape::Shape(ViewContent content)
    : View(make(std::move(content))) {}

template <class Apply> Shape Shape::painted(Apply apply) const {
    ViewContent content = this->content();
    std::visit(
        [&](auto& node) {
            if constexpr (requires { node.paint; })
                apply(node.paint);
        },
        content);
    return Shape(std::move(content));
}

Shape Shape::fill(Color color) const {
    return painted([&](ShapePaint& paint) { paint.fill = std::move(color); });
}

Shape Shape::stroke(Color color, StrokeStyle style) const {
    return painted([&](ShapePaint& paint) {
        paint.stroke = ShapeStroke{std::move(color), std::move(style)};
    });
}

Shape Shape::stroke(Color color, double lineWidth) const {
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
