/*
 * Measures, positions and paints a tree of Element nodes in three passes. Layout::sizeThatFits
 * gives the size a node chooses for a Proposal whose sides may be unspecified (nullopt), unbounded
 * (infinity) or finite, and stackSize shares a stack's main axis among its children. place
 * measures the root against a target size, then placeAt walks the tree, re-measuring each child
 * with the proposal its parent hands it and recording frames in a Placed tree that points back
 * into the Elements, so the Elements must outlive it. draw walks that Placed tree and paints it.
 */
#include "ui/drawing/Layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

namespace ui::drawing {

using uikit::CGPoint;
using uikit::CGRect;
using uikit::CGSize;
using Kind = Element::Kind;

namespace {

// The size the platform gives a shape or colour that is offered no size of its own.
constexpr double flexibleDefault = 10;
// The accessory circular gauge's side when nothing bounds it.
constexpr double gaugeDefault = 58;

// Both a missing side and an infinite or NaN side count as not finite.
bool finite(std::optional<double> value) {
    return value && std::isfinite(*value);
}

// A side that is usable as a length: finite and not negative.
double length(double value) {
    // NaN and both infinities become 0 and negatives clamp to 0, so -3 gives 0.
    return std::isfinite(value) ? std::max(0.0, value) : 0.0;
}

double orDefault(std::optional<double> proposed, double fallback) {
    // The fallback is returned unclamped; an unbounded proposal to a gauge yields 58, for example.
    return finite(proposed) ? std::max(0.0, *proposed) : fallback;
}

// An unspecified side stays unspecified and an infinite one stays infinite; only a finite side
// loses the insets, floored at 0, so 20 shrunk by 32 gives 0.
std::optional<double> shrink(std::optional<double> value, double by) {
    if (!value)
        return std::nullopt;
    return std::isinf(*value) ? *value : std::max(0.0, *value - by);
}

bool isSpacer(const Element& element) {
    return element.kind == Kind::spacer;
}

// room is negative when the inner size exceeds the outer, so the child overhangs; centre splits
// the overflow evenly, so -10 gives -5.
double offset(HorizontalAlignment alignment, double room) {
    switch (alignment) {
    case HorizontalAlignment::leading:
        return 0;
    case HorizontalAlignment::center:
        return room / 2;
    case HorizontalAlignment::trailing:
        return room;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

double offset(VerticalAlignment alignment, double room) {
    switch (alignment) {
    case VerticalAlignment::top:
        return 0;
    case VerticalAlignment::center:
        return room / 2;
    case VerticalAlignment::bottom:
        return room;
    }
    return 0;
}

CGPoint aligned(Alignment alignment, CGPoint origin, CGSize outer, CGSize inner) {
    return {origin.x + offset(alignment.horizontal, outer.width - inner.width),
            origin.y + offset(alignment.vertical, outer.height - inner.height)};
}

// The size with the ratio (width / height) that fits in or fills the proposal.
Proposal ratioProposal(double ratio, ContentMode mode, Proposal proposal, CGSize ideal) {
    // With both sides finite, fit keeps the limiting side and fill the other: for ratio 2 and
    // 100×100, w/h is 1, so fit gives 100×50 and fill 200×100. A zero height counts as wider, so
    // fit then gives 0×0. With one finite side the other is derived from it; with none, the ideal
    // width sets the size.
    const bool width = finite(proposal.width), height = finite(proposal.height);
    if (width && height) {
        const double w = std::max(0.0, *proposal.width), h = std::max(0.0, *proposal.height);
        const bool wider = h == 0 || w / h > ratio;
        if ((mode == ContentMode::fit) == wider)
            return {h * ratio, h};
        return {w, w / ratio};
    }
    if (width)
        return {*proposal.width, *proposal.width / ratio};
    if (height)
        return {*proposal.height * ratio, *proposal.height};
    return {ideal.width, ideal.width / ratio};
}

// An unspecified side passes through unclamped; the maximum is applied last, so it wins when the
// minimum exceeds it: value 40, low 50, high 30 gives 30.
std::optional<double> clampProposal(std::optional<double> value, std::optional<double> low,
                                    std::optional<double> high) {
    if (!value)
        return value;
    double v = *value;
    if (low)
        v = std::max(v, *low);
    if (high)
        v = std::min(v, *high);
    return v;
}

// A flexible frame's side: the child's, widened to the proposal up to the maximum and held at
// least at the minimum.
double flexibleSide(double child, std::optional<double> proposed, std::optional<double> low,
                    std::optional<double> high) {
    double side = child;
    const double offered = proposed && !std::isinf(*proposed) ? *proposed : child;
    if (low)
        side = std::max(*low, std::min(side, offered));
    if (high)
        side = std::min(*high, std::max(side, offered));
    return length(side);
}

Proposal flexibleChildProposal(const Element& e, Proposal p) {
    // A side with no proposal takes the frame's ideal size before clamping to the frame's bounds.
    if (!p.width && e.idealWidth)
        p.width = e.idealWidth;
    if (!p.height && e.idealHeight)
        p.height = e.idealHeight;
    return {clampProposal(p.width, e.minWidth, e.maxWidth),
            clampProposal(p.height, e.minHeight, e.maxHeight)};
}

// The gauge's parts, relative to its square.
struct GaugeGeometry {
    // The smaller side of the frame, so a non-square frame holds a centred square.
    double side;
    double lineWidth;
    double radius;
    // The proposal for the value child; side 58 gives 35.96×24.36.
    CGSize valueSpace;
    // The proposal for the label child; side 58 gives 17.4×12.76.
    CGSize labelSpace;
};

GaugeGeometry gaugeGeometry(CGSize size) {
    const double side = std::min(size.width, size.height);
    const double lineWidth = side * 0.1;
    return {side, lineWidth, side / 2 - lineWidth / 2, {side * 0.62, side * 0.42}, {side * 0.3, side * 0.22}};
}

} // namespace

CGSize Layout::sizeThatFits(const Element& e, Proposal p) const {
    switch (e.kind) {
    case Kind::empty:
        return {};
    case Kind::spacer: {
        // Grows to any finite proposal on each axis and keeps at least its minimum; an unspecified
        // or infinite side counts as 0.
        const double minimum = e.minLength.value_or(defaultSpacing);
        return {std::max(minimum, orDefault(p.width, 0)), std::max(minimum, orDefault(p.height, 0))};
    }
    case Kind::text: {
        // Both sides go to the engine as given, including unspecified and infinite ones.
        return engine_.measure(e.text, p.width, p.height);
    }
    case Kind::image: {
        CGSize natural = e.image ? e.image->size() : CGSize{};
        // A positive finite scale divides the natural size, so 300×150 at scale 3 is 100×50; a
        // non-resizable image then ignores the proposal.
        if (e.imageScale > 0 && std::isfinite(e.imageScale))
            natural = {natural.width / e.imageScale, natural.height / e.imageScale};
        if (!e.resizable)
            return natural;
        return {orDefault(p.width, natural.width), orDefault(p.height, natural.height)};
    }
    case Kind::shape:
    case Kind::color:
        // Fills each finite proposed side, else takes 10.
        return {orDefault(p.width, flexibleDefault), orDefault(p.height, flexibleDefault)};
    case Kind::gauge: {
        // Stays square at the smaller side, each side defaulting to 58 when unbounded: 100×40
        // gives 40×40.
        const double side = std::min(orDefault(p.width, gaugeDefault), orDefault(p.height, gaugeDefault));
        return {side, side};
    }
    case Kind::hstack:
    case Kind::vstack:
    case Kind::zstack:
        return stackSize(e, p, nullptr);
    case Kind::frame: {
        // Fixed sides replace both the child's proposal and the result, so the child may end up
        // larger than the frame; an unset side takes the child's, or 0 when there is no child.
        if (e.children.empty())
            return {length(e.width.value_or(0)), length(e.height.value_or(0))};
        const CGSize child =
            sizeThatFits(e.children[0], {e.width ? e.width : p.width, e.height ? e.height : p.height});
        return {length(e.width.value_or(child.width)), length(e.height.value_or(child.height))};
    }
    case Kind::flexibleFrame: {
        // The ideal sizes fill missing proposals both for the child and for the frame's own sides.
        const Proposal inner = flexibleChildProposal(e, p);
        const CGSize child = e.children.empty() ? CGSize{} : sizeThatFits(e.children[0], inner);
        Proposal offered = p;
        if (!offered.width && e.idealWidth)
            offered.width = e.idealWidth;
        if (!offered.height && e.idealHeight)
            offered.height = e.idealHeight;
        return {flexibleSide(child.width, offered.width, e.minWidth, e.maxWidth),
                flexibleSide(child.height, offered.height, e.minHeight, e.maxHeight)};
    }
    case Kind::padding: {
        // Insets leave the proposal before the child measures and are added back to its size.
        const double across = e.insets.leading + e.insets.trailing, down = e.insets.top + e.insets.bottom;
        const CGSize child =
            e.children.empty()
                ? CGSize{}
                : sizeThatFits(e.children[0], {shrink(p.width, across), shrink(p.height, down)});
        return {child.width + across, child.height + down};
    }
    case Kind::aspectRatio: {
        if (e.children.empty())
            return {};
        // The empty proposal gives the child's ideal size; a zero ideal height makes the ratio 0,
        // which falls through to the plain proposal below.
        const CGSize ideal = sizeThatFits(e.children[0], {});
        const double ratio = e.ratio.value_or(ideal.height > 0 ? ideal.width / ideal.height : 0);
        if (!std::isfinite(ratio) || ratio <= 0)
            return sizeThatFits(e.children[0], p);
        return sizeThatFits(e.children[0], ratioProposal(ratio, e.contentMode, p, ideal));
    }
    case Kind::background:
    case Kind::overlay:
    case Kind::opacity:
    case Kind::clip:
    case Kind::accentable:
        // Only the first child sets the size; backgrounds and overlays after it never change it.
        return e.children.empty() ? CGSize{} : sizeThatFits(e.children[0], p);
    }
    return {};
}

CGSize Layout::stackSize(const Element& e, Proposal p, std::vector<CGSize>* sizes) const {
    // When sizes is given, it receives each child's chosen size in child order.
    const std::size_t count = e.children.size();
    std::vector<CGSize> chosen(count);
    if (e.kind == Kind::zstack) {
        CGSize total;
        for (std::size_t i = 0; i < count; ++i) {
            // Every z-stack child gets the full proposal, and the stack takes the largest width
            // and height.
            chosen[i] = sizeThatFits(e.children[i], p);
            total.width = std::max(total.width, chosen[i].width);
            total.height = std::max(total.height, chosen[i].height);
        }
        if (sizes)
            *sizes = std::move(chosen);
        return total;
    }

    const bool horizontal = e.kind == Kind::hstack;
    // These lambdas map main and cross axes onto width and height so one path serves both hstack
    // and vstack.
    auto along = [horizontal](CGSize s) { return horizontal ? s.width : s.height; };
    auto across = [horizontal](CGSize s) { return horizontal ? s.height : s.width; };
    auto propose = [horizontal](std::optional<double> a, std::optional<double> c) {
        return horizontal ? Proposal{a, c} : Proposal{c, a};
    };
    const std::optional<double> offeredAlong = horizontal ? p.width : p.height;
    const std::optional<double> offeredAcross = horizontal ? p.height : p.width;

    // A spacer sits flush against its neighbours unless the stack sets its own spacing.
    double spacing = 0;
    // Gaps between the count-1 neighbouring pairs; an explicit stack spacing applies even beside
    // spacers. Three texts with no spacing set give two default gaps.
    for (std::size_t i = 1; i < count; ++i)
        spacing += e.spacing ? *e.spacing
                             : (isSpacer(e.children[i - 1]) || isSpacer(e.children[i]) ? 0 : defaultSpacing);

    // A spacer keeps its minimum and grows to a finite offered share.
    auto spacerLength = [](const Element& spacer, std::optional<double> offered) {
        const double minimum = spacer.minLength.value_or(defaultSpacing);
        return std::max(minimum, offered && std::isfinite(*offered) ? *offered : 0.0);
    };

    // On an unspecified or unbounded main axis each non-spacer gets the stack's own proposal, and
    // spacers collapse to their minimum.
    if (!finite(offeredAlong)) {
        for (std::size_t i = 0; i < count; ++i) {
            const Element& child = e.children[i];
            if (isSpacer(child)) {
                const double l = spacerLength(child, std::nullopt);
                chosen[i] = horizontal ? CGSize{l, 0} : CGSize{0, l};
            } else {
                chosen[i] = sizeThatFits(child, propose(offeredAlong, offeredAcross));
            }
        }
    } else {
        // The least flexible children choose first, each offered an even share of what is left.
        std::vector<double> flexibility(count);
        for (std::size_t i = 0; i < count; ++i) {
            const Element& child = e.children[i];
            if (isSpacer(child)) {
                flexibility[i] = std::numeric_limits<double>::infinity();
                continue;
            }
            // Flexibility is the main-axis size at an infinite proposal minus that at zero, which
            // costs two extra measurements per child; spacers are infinitely flexible, so they
            // choose last.
            const double smallest = along(sizeThatFits(child, propose(0.0, offeredAcross)));
            const double largest =
                along(sizeThatFits(child, propose(std::numeric_limits<double>::infinity(), offeredAcross)));
            flexibility[i] = largest - smallest;
        }
        std::vector<std::size_t> order(count);
        std::iota(order.begin(), order.end(), 0);
        // The stable sort keeps child order among equally flexible children.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return flexibility[a] < flexibility[b]; });
        // A child taking less than its share leaves more for later ones, and one taking more
        // shrinks them. Offered 200 for a rigid 50-wide text and a spacer: the text's share is 100
        // and it takes 50, then the spacer's share is 150.
        double remaining = *offeredAlong - spacing;
        std::size_t left = count;
        for (std::size_t i : order) {
            const double share = std::max(0.0, remaining / static_cast<double>(left));
            const Element& child = e.children[i];
            if (isSpacer(child)) {
                const double l = spacerLength(child, share);
                chosen[i] = horizontal ? CGSize{l, 0} : CGSize{0, l};
            } else {
                chosen[i] = sizeThatFits(child, propose(share, offeredAcross));
            }
            remaining -= along(chosen[i]);
            --left;
        }
    }

    // The total may exceed the proposal when children insist on more than their shares.
    double total = spacing, cross = 0;
    for (const auto& size : chosen) {
        total += along(size);
        cross = std::max(cross, across(size));
    }
    if (sizes)
        *sizes = std::move(chosen);
    return horizontal ? CGSize{total, cross} : CGSize{cross, total};
}

Placed Layout::place(const Element& root, CGSize size) const {
    // The root is aligned inside size with the default Alignment and may overhang it.
    const CGSize chosen = sizeThatFits(root, {size.width, size.height});
    return placeAt(root, aligned({}, {0, 0}, size, chosen), chosen);
}

Placed Layout::placeAt(const Element& e, CGPoint origin, CGSize size) const {
    // Holds a pointer to e, so e must stay alive while the result is used.
    Placed placed{&e, {origin, size}, {}};
    const Proposal offered{size.width, size.height};
    auto child = [&](const Element& c, CGPoint at, CGSize s) {
        // Children are appended in call order, which matches element child order for every kind.
        placed.children.push_back(placeAt(c, at, s));
    };
    auto alignedChild = [&](const Element& c, Alignment alignment, CGPoint at, CGSize outer,
                            Proposal proposal) {
        const CGSize s = sizeThatFits(c, proposal);
        child(c, aligned(alignment, at, outer, s), s);
    };

    switch (e.kind) {
    case Kind::empty:
    case Kind::spacer:
    case Kind::text:
    case Kind::image:
    case Kind::shape:
    case Kind::color:
        break;
    case Kind::zstack: {
        std::vector<CGSize> sizes;
        // Re-runs the stack distribution with this node's final size as the proposal to get each
        // child's size.
        stackSize(e, offered, &sizes);
        for (std::size_t i = 0; i < e.children.size(); ++i)
            child(e.children[i], aligned(e.alignment, origin, size, sizes[i]), sizes[i]);
        break;
    }
    case Kind::hstack:
    case Kind::vstack: {
        std::vector<CGSize> sizes;
        stackSize(e, offered, &sizes);
        const bool horizontal = e.kind == Kind::hstack;
        double position = horizontal ? origin.x : origin.y;
        for (std::size_t i = 0; i < e.children.size(); ++i) {
            if (i > 0)
                position +=
                    e.spacing ? *e.spacing
                              : (isSpacer(e.children[i - 1]) || isSpacer(e.children[i]) ? 0 : defaultSpacing);
            const CGSize s = sizes[i];
            if (horizontal)
                child(e.children[i],
                      {position, origin.y + offset(e.alignment.vertical, size.height - s.height)}, s);
            else
                child(e.children[i],
                      {origin.x + offset(e.alignment.horizontal, size.width - s.width), position}, s);
            position += horizontal ? s.width : s.height;
        }
        break;
    }
    case Kind::frame:
        if (!e.children.empty())
            alignedChild(e.children[0], e.alignment, origin, size, offered);
        break;
    case Kind::flexibleFrame:
        if (!e.children.empty())
            alignedChild(e.children[0], e.alignment, origin, size, flexibleChildProposal(e, offered));
        break;
    case Kind::padding:
        if (!e.children.empty()) {
            // The area inside the insets, floored at 0.
            const CGSize inner{length(size.width - e.insets.leading - e.insets.trailing),
                               length(size.height - e.insets.top - e.insets.bottom)};
            const CGPoint at{origin.x + e.insets.leading, origin.y + e.insets.top};
            alignedChild(e.children[0], {}, at, inner, {inner.width, inner.height});
        }
        break;
    case Kind::aspectRatio:
    case Kind::opacity:
    case Kind::clip:
    case Kind::accentable:
        // The child chose this size already; it stays centred on it.
        if (!e.children.empty())
            alignedChild(e.children[0], {}, origin, size, offered);
        break;
    case Kind::background:
    case Kind::overlay:
        if (!e.children.empty())
            child(e.children[0], origin, size);
        for (std::size_t i = 1; i < e.children.size(); ++i)
            alignedChild(e.children[i], e.alignment, origin, size, offered);
        break;
    case Kind::gauge: {
        // The value child is centred; the label's bottom meets the bottom of the centred square,
        // so side 58 centred at y 29 puts it at 58.
        const GaugeGeometry g = gaugeGeometry(size);
        const CGPoint centre{origin.x + size.width / 2, origin.y + size.height / 2};
        if (!e.children.empty()) {
            const CGSize s = sizeThatFits(e.children[0], {g.valueSpace.width, g.valueSpace.height});
            child(e.children[0], {centre.x - s.width / 2, centre.y - s.height / 2}, s);
        }
        // Children after the second are not placed, so they are never drawn.
        if (e.children.size() > 1) {
            // The label sits in the opening at the bottom of the ring.
            const CGSize s = sizeThatFits(e.children[1], {g.labelSpace.width, g.labelSpace.height});
            child(e.children[1], {centre.x - s.width / 2, centre.y + g.side / 2 - s.height}, s);
        }
        break;
    }
    }
    return placed;
}

namespace {

void drawGauge(Canvas& canvas, const Placed& placed) {
    const GaugeGeometry g = gaugeGeometry(placed.frame.size);
    const CGPoint centre{placed.frame.origin.x + placed.frame.size.width / 2,
                         placed.frame.origin.y + placed.frame.size.height / 2};
    // A ring open at the bottom, from 135° to 405° clockwise, with a knob at the value.
    constexpr double start = 0.75 * std::numbers::pi, sweep = 1.5 * std::numbers::pi;
    canvas.strokeArc(centre, g.radius, start, start + sweep, g.lineWidth, Color::white().opacity(0.45));
    // NaN counts as 0 and other values clamp to 0–1.
    const double fraction =
        std::isnan(placed.element->fraction) ? 0 : std::clamp(placed.element->fraction, 0.0, 1.0);
    const double angle = start + sweep * fraction;
    // Fraction 0.5 gives angle 1.5π, where cos is 0 and sin is -1, so the knob sits at centre.y
    // minus the radius.
    const CGPoint knob{centre.x + g.radius * std::cos(angle), centre.y + g.radius * std::sin(angle)};
    // The knob is a circle 1.1 line widths across, filled and then outlined at 0.3 line widths.
    const double knobSide = g.lineWidth * 1.1;
    const CGRect knobRect{{knob.x - knobSide / 2, knob.y - knobSide / 2}, {knobSide, knobSide}};
    canvas.fill({ShapeKind::circle}, knobRect, Color::black().opacity(0.6));
    canvas.stroke({ShapeKind::circle}, knobRect, g.lineWidth * 0.3, Color::white());
}

void drawNode(Canvas& canvas, const TextEngine& engine, const Placed& placed, const PaintMode& accentMode,
              bool accenting) {
    const Element& e = *placed.element;
    auto children = [&] {
        for (const auto& c : placed.children)
            drawNode(canvas, engine, c, accentMode, accenting);
    };
    switch (e.kind) {
    case Kind::text:
        canvas.drawText(engine, e.text, placed.frame);
        break;
    case Kind::image:
        if (e.image)
            canvas.drawImage(e.image, placed.frame, e.imagePaint);
        break;
    case Kind::shape:
        if (e.fill)
            canvas.fill(e.shape, placed.frame, *e.fill);
        if (e.stroke)
            canvas.stroke(e.shape, placed.frame, e.lineWidth, *e.stroke);
        break;
    case Kind::color:
        canvas.fill({}, placed.frame, e.color);
        break;
    case Kind::opacity:
        // Children paint into one layer that is composited at e.opacity, so overlapping children
        // fade as a whole.
        canvas.beginLayer();
        children();
        canvas.endLayer(e.opacity);
        break;
    case Kind::clip:
        // save and restore confine the clip to this subtree.
        canvas.save();
        canvas.clip(e.shape, placed.frame);
        children();
        canvas.restore();
        break;
    case Kind::accentable:
        canvas.save();
        // The accent paint mode applies only while accenting, and restore returns the previous
        // mode after the subtree.
        if (accenting)
            canvas.setPaintMode(accentMode);
        children();
        canvas.restore();
        break;
    case Kind::gauge:
        // The ring is painted first, so the value and label draw over it.
        drawGauge(canvas, placed);
        children();
        break;
    case Kind::background:
        // The background goes behind what it backs, though it is laid out after it.
        for (std::size_t i = placed.children.size(); i-- > 0;)
            drawNode(canvas, engine, placed.children[i], accentMode, accenting);
        break;
    // Stacks, frames, padding, aspect ratios and overlays paint children in order, so overlays
    // land on top; leaf kinds have no placed children.
    default:
        children();
        break;
    }
}

} // namespace

void draw(Canvas& canvas, const TextEngine& engine, const Placed& placed, const PaintMode& accentMode) {
    // Accenting is chosen once from the canvas's current paint mode being tinted.
    drawNode(canvas, engine, placed, accentMode, canvas.paintMode().kind == PaintMode::Kind::tinted);
}

} // namespace ui::drawing
