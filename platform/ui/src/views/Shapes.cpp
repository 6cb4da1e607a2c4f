/*
 * Builds the outline text and the drawing for circle and rounded-rectangle views. Each node's
 * makeDrawable turns its ShapePaint into a ShapeDrawable, which sizes itself from the proposal and
 * paints fill, then stroke, into the placed frame. describe and ShapePaint::outline produce the
 * outline lines, and they list stroke options only where these differ from a default StrokeStyle.
 */
#include "ui/views/Shapes.h"

#include "ui/OutlineWriter.h"

namespace ui {
namespace {

using outlining::number;

// Returns "unknown" for a value outside the three named cases, so an out-of-range enum value still
// prints something.
std::string lineCapName(LineCap cap) {
    switch (cap) {
    case LineCap::butt:
        return "butt";
    case LineCap::round:
        return "round";
    case LineCap::square:
        return "square";
    }
    return "unknown";
}

std::string lineJoinName(LineJoin join) {
    switch (join) {
    case LineJoin::miter:
        return "miter";
    case LineJoin::round:
        return "round";
    case LineJoin::bevel:
        return "bevel";
    }
    return "unknown";
}

// Colour and lineWidth are always listed. Cap, join, miter limit and dash phase appear only when
// they differ from a default-constructed StrokeStyle, and dash only when it is non-empty. A style
// {lineWidth 2, round cap, dash {3, 1.5}} prints "lineWidth: 2, lineCap: round, dash: [3, 1.5]"
// after the colour.
std::string strokeDescription(const ShapeStroke& stroke) {
    const auto& style = stroke.style;
    const StrokeStyle defaults;
    outlining::Arguments arguments;
    arguments.add(stroke.color.description());
    arguments.add("lineWidth: " + number(style.lineWidth));
    if (style.lineCap != defaults.lineCap)
        arguments.add("lineCap: " + lineCapName(style.lineCap));
    if (style.lineJoin != defaults.lineJoin)
        arguments.add("lineJoin: " + lineJoinName(style.lineJoin));
    if (style.miterLimit != defaults.miterLimit)
        arguments.add("miterLimit: " + number(style.miterLimit));
    if (!style.dash.empty()) {
        std::string dash;
        for (const double length : style.dash)
            dash += (dash.empty() ? "" : ", ") + number(length);
        arguments.add("dash: [" + dash + "]");
    }
    if (style.dashPhase != defaults.dashPhase)
        arguments.add("dashPhase: " + number(style.dashPhase));
    return arguments.in(".stroke");
}

} // namespace

// The fill line comes before the stroke line; a paint with neither gives no lines.
std::vector<std::string> ShapePaint::outline() const {
    std::vector<std::string> lines;
    if (fill)
        lines.push_back(".fill(" + fill->description() + ")");
    if (stroke)
        lines.push_back(strokeDescription(*stroke));
    return lines;
}

// The size the platform gives a shape or colour that is offered no size of its own.
constexpr double flexibleDefault = 10;

// Without a stroke, the width passed is 1 and no stroke colour is set. A paint with neither fill
// nor stroke is filled with the inherited foreground colour, so a bare shape still shows.
ShapeDrawable::ShapeDrawable(ShapeGeometry shape, const ShapePaint& paint, Color foreground)
    : ShapeDrawable(shape, paint.fill,
                    paint.stroke ? std::optional<Color>(paint.stroke->color) : std::nullopt,
                    paint.stroke ? paint.stroke->style.lineWidth : 1) {
    if (!paint.fill && !paint.stroke)
        fill_ = foreground;
}

Size ShapeDrawable::sizeThatFits(Proposal p, const LayoutContext&) const {
    // Each axis takes its proposed length through layout::orDefault, with flexibleDefault as the
    // fallback.
    return {layout::orDefault(p.width, flexibleDefault), layout::orDefault(p.height, flexibleDefault)};
}

void ShapeDrawable::paint(GraphicsContext& context, const Placed& placed, const Painter&) const {
    // Fill is drawn first, so a stroke on the same shape is painted over it.
    if (fill_)
        context.fill(shape_, placed.frame, *fill_);
    if (stroke_)
        context.stroke(shape_, placed.frame, lineWidth_, *stroke_);
}

std::unique_ptr<Drawable> CircleNode::makeDrawable(const View&, const DrawableBuilder& builder,
                                                   const Inherited& inherited) const {
    return std::make_unique<ShapeDrawable>(ShapeGeometry{ShapeKind::circle, 0}, paint,
                                           builder.foreground(inherited));
}

std::unique_ptr<Drawable> RoundedRectangleNode::makeDrawable(const View&, const DrawableBuilder& builder,
                                                             const Inherited& inherited) const {
    // Only the width of cornerSize is handed to the geometry as the corner value.
    return std::make_unique<ShapeDrawable>(ShapeGeometry{ShapeKind::roundedRectangle, cornerSize.width},
                                           paint, builder.foreground(inherited));
}

NodeOutline RoundedRectangleNode::describe() const {
    outlining::Arguments arguments;
    // Equal width and height print as one cornerRadius; otherwise both print, as "cornerSize: 4 x
    // 6". The style is listed only when it is continuous.
    if (cornerSize.width == cornerSize.height)
        arguments.add("cornerRadius: " + number(cornerSize.width));
    else
        arguments.add("cornerSize: " + number(cornerSize.width) + " x " + number(cornerSize.height));
    if (style == RoundedCornerStyle::continuous)
        arguments.add("style: continuous");
    return {arguments.in("RoundedRectangle"), paint.outline()};
}

} // namespace ui
