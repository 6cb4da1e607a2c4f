#pragma once

#include "ui/View.h"

#include <functional>

namespace ui {

// A shape view. fill and stroke return the shape painted so; both together fill, then stroke on
// top. An unpainted shape is drawn in the foreground style, or used as a clip shape.
class Shape : public View {
public:
    // A shape of a kind whose node has a `ShapePaint paint`.
    template <NodeKind Node>
    explicit Shape(Node node)
        : View(make(std::move(node)))
        , repaint_(&repaintAs<Node>) {}

    Shape fill(Color color) const;
    Shape stroke(Color color, StrokeStyle style) const;
    Shape stroke(Color color, double lineWidth) const;

private:
    using Repaint = Shape (*)(const Shape&, const std::function<void(ShapePaint&)>&);
    template <class Node>
    static Shape repaintAs(const Shape& shape, const std::function<void(ShapePaint&)>& apply) {
        Node node = *shape.as<Node>();
        apply(node.paint);
        return Shape(std::move(node));
    }

    Repaint repaint_;
};

Shape Circle();
Shape RoundedRectangle(double cornerRadius, RoundedCornerStyle style = RoundedCornerStyle::circular);
Shape RoundedRectangle(Size cornerSize, RoundedCornerStyle style = RoundedCornerStyle::circular);

} // namespace ui
