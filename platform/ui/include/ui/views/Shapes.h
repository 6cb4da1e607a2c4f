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
    std::unique_ptr<Drawable> makeDrawable(const View& view, const DrawableBuilder& builder,
                                           const Inherited& inherited) const;
};
struct RoundedRectangleNode {
    Size cornerSize;
    RoundedCornerStyle style = RoundedCornerStyle::circular;
    ShapePaint paint;
    NodeOutline describe() const;
    std::unique_ptr<Drawable> makeDrawable(const View& view, const DrawableBuilder& builder,
                                           const Inherited& inherited) const;
};

// A shape drawn: it takes the space it is offered, filled and stroked as its view says (a
// colour is a filled rectangle). Its geometry is what a clip shape cuts with.
class ShapeDrawable final : public Drawable {
public:
    ShapeDrawable(ShapeGeometry shape, std::optional<Color> fill, std::optional<Color> stroke = std::nullopt,
                  double lineWidth = 1)
        : shape_(shape)
        , fill_(fill)
        , stroke_(stroke)
        , lineWidth_(lineWidth) {}
    // A shape painted as its view says, or filled with the foreground when it says nothing.
    ShapeDrawable(ShapeGeometry shape, const ShapePaint& paint, Color foreground);

    std::string_view name() const override { return "Shape"; }
    const ShapeGeometry& shape() const { return shape_; }
    const std::optional<Color>& fill() const { return fill_; }
    const std::optional<Color>& stroke() const { return stroke_; }
    Size sizeThatFits(Proposal proposal, const LayoutContext& context) const override;
    void paint(GraphicsContext& context, const Placed& placed, const Painter& painter) const override;

private:
    ShapeGeometry shape_;
    std::optional<Color> fill_;
    std::optional<Color> stroke_;
    double lineWidth_;
};

} // namespace ui
