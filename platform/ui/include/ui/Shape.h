#pragma once

#include "ui/View.h"

namespace ui {

// A shape view. fill and stroke return the shape painted so; both together fill, then stroke on
// top. An unpainted shape is drawn in the foreground style, or used as a clip shape.
class Shape : public View {
public:
    Shape fill(Color color) const;
    Shape stroke(Color color, StrokeStyle style) const;
    Shape stroke(Color color, double lineWidth) const;

private:
    friend Shape Circle();
    friend Shape RoundedRectangle(double, RoundedCornerStyle);
    friend Shape RoundedRectangle(Size, RoundedCornerStyle);
    explicit Shape(ViewContent content);
    template <class Apply> Shape painted(Apply apply) const;
};

Shape Circle();
Shape RoundedRectangle(double cornerRadius, RoundedCornerStyle style = RoundedCornerStyle::circular);
Shape RoundedRectangle(Size cornerSize, RoundedCornerStyle style = RoundedCornerStyle::circular);

} // namespace ui
