#include "ui/views/Gauge.h"

#include "ui/OutlineWriter.h"
#include "ui/views/Containers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

NodeOutline GaugeNode::describe() const {
    return {"Gauge(value: " + outlining::number(value) + ", in: " + outlining::number(lowerBound) + "..." +
                outlining::number(upperBound) + ")",
            {},
            {"label: ", "currentValueLabel: "}};
}

std::unique_ptr<Drawable> GaugeNode::makeDrawable(const View& view, const DrawableBuilder& builder,
                                                  const Inherited& inherited) const {
    const double span = upperBound - lowerBound;
    const double fraction = span > 0 ? (value - lowerBound) / span : 0;
    // A value beyond the range, infinity included, sits at the nearer end.
    const auto& children = view.children();
    auto built = [&](std::size_t index) -> std::unique_ptr<Drawable> {
        if (index < children.size())
            return builder.build(children[index], inherited);
        return std::make_unique<EmptyDrawable>();
    };
    return std::make_unique<GaugeDrawable>(std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0),
                                           built(1), built(0));
}

namespace {

// The accessory circular gauge's side when nothing bounds it.
constexpr double gaugeDefault = 58;

// The gauge's parts, relative to its square. The lock screen shows the gauge cut to the circle
// its square bounds, so everything keeps a little inside that circle: the ring is inset by as
// much as the knob, which is wider than the ring, reaches past it, and the label's lower corners
// stay within the same bound.
struct GaugeGeometry {
    double side;
    double lineWidth;
    double radius;
    double knobSide;
    double knobLineWidth;
    // Nothing is drawn farther from the centre.
    double bound;
    Size valueSpace;
    Size labelSpace;
};

GaugeGeometry gaugeGeometry(Size size) {
    const double side = std::min(size.width, size.height);
    const double lineWidth = side * 0.1;
    const double knobSide = lineWidth * 1.1, knobLineWidth = lineWidth * 0.3;
    const double knobReach = knobSide / 2 + knobLineWidth / 2;
    const double bound = side / 2 - side * 0.02;
    return {side,          lineWidth, bound - knobReach,          knobSide,
            knobLineWidth, bound,     {side * 0.62, side * 0.42}, {side * 0.3, side * 0.22}};
}

} // namespace

GaugeDrawable::GaugeDrawable(double fraction, std::unique_ptr<Drawable> currentValueLabel,
                             std::unique_ptr<Drawable> label)
    : Drawable(drawables(std::move(currentValueLabel), std::move(label)))
    , fraction_(fraction) {}

Size GaugeDrawable::sizeThatFits(Proposal p, const LayoutContext&) const {
    const double side =
        std::min(layout::orDefault(p.width, gaugeDefault), layout::orDefault(p.height, gaugeDefault));
    return {side, side};
}

std::vector<Rect> GaugeDrawable::placeChildren(Rect frame, const LayoutContext& context) const {
    const GaugeGeometry g = gaugeGeometry(frame.size);
    const Point centre{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    const Size value = child(0).sizeThatFits({g.valueSpace.width, g.valueSpace.height}, context);
    // The label sits in the opening at the bottom of the ring.
    const Size label = child(1).sizeThatFits({g.labelSpace.width, g.labelSpace.height}, context);
    const double halfWidth = std::min(label.width / 2, g.bound);
    const double bottom = std::sqrt(g.bound * g.bound - halfWidth * halfWidth);
    return {{{centre.x - value.width / 2, centre.y - value.height / 2}, value},
            {{centre.x - label.width / 2, centre.y + bottom - label.height}, label}};
}

void GaugeDrawable::paint(GraphicsContext& context, const Placed& placed, const Painter& painter) const {
    const GaugeGeometry g = gaugeGeometry(placed.frame.size);
    const Point centre{placed.frame.origin.x + placed.frame.size.width / 2,
                       placed.frame.origin.y + placed.frame.size.height / 2};
    // A ring open at the bottom, from 135° to 405° clockwise, with a knob at the value.
    constexpr double start = 0.75 * std::numbers::pi, sweep = 1.5 * std::numbers::pi;
    context.strokeArc(centre, g.radius, start, start + sweep, g.lineWidth, Color::white().opacity(0.45));
    const double fraction = std::isnan(fraction_) ? 0 : std::clamp(fraction_, 0.0, 1.0);
    const double angle = start + sweep * fraction;
    const Point knob{centre.x + g.radius * std::cos(angle), centre.y + g.radius * std::sin(angle)};
    const Rect knobRect{{knob.x - g.knobSide / 2, knob.y - g.knobSide / 2}, {g.knobSide, g.knobSide}};
    context.fill({ShapeKind::circle}, knobRect, Color::black().opacity(0.6));
    context.stroke({ShapeKind::circle}, knobRect, g.knobLineWidth, Color::white());
    painter.paintChildren(context, placed);
}

View Gauge(double value, ClosedRange in, View label, View currentValueLabel) {
    return View::make(GaugeNode{value, in.lowerBound, in.upperBound},
                      {std::move(label), std::move(currentValueLabel)});
}

void GaugeStyleModifier::outline(OutlineWriter& writer) const {
    writer.line(".gaugeStyle(accessoryCircular)");
}

} // namespace ui
