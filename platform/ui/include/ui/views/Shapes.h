#pragma once

#include "ui/ViewCore.h"

#include <optional>

// Shapes as views (ui/Shape.h builds them).
namespace ui {

struct ShapeStroke {
    Color color;
    StrokeStyle style;
};
// How a shape is painted: filled, stroked, both (fill below stroke), or neither (then it is
// drawn in the foreground style, or only cuts, as a clip shape).
struct ShapePaint {
    std::optional<Color> fill = std::nullopt;
    std::optional<ShapeStroke> stroke = std::nullopt;
    // The fill and stroke lines of an outline.
    std::vector<std::string> outline() const;
};

struct CircleNode {
    ShapePaint paint;
    NodeOutline describe() const { return {"Circle", paint.outline()}; }
};
struct RoundedRectangleNode {
    Size cornerSize;
    RoundedCornerStyle style = RoundedCornerStyle::circular;
    ShapePaint paint;
    NodeOutline describe() const;
};

} // namespace ui
