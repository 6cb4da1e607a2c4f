/*
 * Lays out and describes the three stack kinds and the spacer. Each stack node becomes one
 * StackDrawable, whose axis selects layered (ZStack), vertical or horizontal behaviour. stackSize
 * measures the children and, when asked, hands back each child's chosen size. placeChildren reruns
 * it with the frame's size, so placement uses the same sizes that measurement produced. Along a
 * finite axis, children are offered space in order of flexibility, least flexible first, and
 * spacers take what is left.
 */
#include "ui/views/Stacks.h"

#include "ui/OutlineWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace ui {

NodeOutline ZStackNode::describe() const {
    outlining::Arguments arguments;
    // Center alignment is the default and is not printed.
    if (alignment != Alignment::center)
        arguments.add("alignment: " + outlining::name(alignment));
    return {arguments.in("ZStack")};
}

namespace {

// Shared by VStack and HStack, whose alignment enums differ; decltype picks the node's own enum,
// so center is compared in the right type. As the outline tests show, absent spacing prints
// nothing, while an explicit 0 prints "spacing: 0".
template <class Node> NodeOutline describeStack(const Node& node, std::string_view head) {
    outlining::Arguments arguments;
    if (node.alignment != decltype(node.alignment)::center)
        arguments.add("alignment: " + outlining::name(node.alignment));
    arguments.add("spacing", node.spacing);
    return {arguments.in(head)};
}

} // namespace

NodeOutline VStackNode::describe() const {
    return describeStack(*this, "VStack");
}

NodeOutline HStackNode::describe() const {
    return describeStack(*this, "HStack");
}

std::unique_ptr<Drawable> ZStackNode::makeDrawable(const View& view, const DrawableBuilder& builder,
                                                   const Inherited& inherited) const {
    // A ZStack has no spacing; its alignment is used whole, on both axes.
    return std::make_unique<StackDrawable>(StackDrawable::Axis::layered, alignment, std::nullopt,
                                           builder.buildChildren(view, inherited));
}

std::unique_ptr<Drawable> VStackNode::makeDrawable(const View& view, const DrawableBuilder& builder,
                                                   const Inherited& inherited) const {
    // A VStack aligns children horizontally only; the vertical part is fixed at center, and linear
    // placement reads only the horizontal part.
    return std::make_unique<StackDrawable>(StackDrawable::Axis::vertical,
                                           Alignment{alignment, VerticalAlignment::center}, spacing,
                                           builder.buildChildren(view, inherited));
}

std::unique_ptr<Drawable> HStackNode::makeDrawable(const View& view, const DrawableBuilder& builder,
                                                   const Inherited& inherited) const {
    // The mirror of VStack: only the vertical alignment is read when placing.
    return std::make_unique<StackDrawable>(StackDrawable::Axis::horizontal,
                                           Alignment{HorizontalAlignment::center, alignment}, spacing,
                                           builder.buildChildren(view, inherited));
}

std::unique_ptr<Drawable> SpacerNode::makeDrawable(const View&, const DrawableBuilder&,
                                                   const Inherited&) const {
    return std::make_unique<SpacerDrawable>();
}

StackDrawable::StackDrawable(Axis axis, Alignment alignment, std::optional<double> spacing,
                             std::vector<std::unique_ptr<Drawable>> children)
    : Drawable(std::move(children))
    , axis_(axis)
    , alignment_(alignment)
    , spacing_(spacing) {}

std::string_view StackDrawable::name() const {
    switch (axis_) {
    case Axis::horizontal:
        return "HStack";
    case Axis::vertical:
        return "VStack";
    case Axis::layered:
        return "ZStack";
    }
    return "Stack";
}

// Spacing goes between children, so the first child has none. An explicit spacing applies
// everywhere, even beside spacers. Without one, the gap is 0 when either neighbour is a spacer and
// defaultSpacing otherwise.
double StackDrawable::spacingBefore(std::size_t index) const {
    if (index == 0)
        return 0;
    if (spacing_)
        return *spacing_;
    const bool nextToSpacer = child(index - 1).spacerMinLength() || child(index).spacerMinLength();
    return nextToSpacer ? 0 : defaultSpacing;
}

Size StackDrawable::sizeThatFits(Proposal proposal, const LayoutContext& context) const {
    return stackSize(proposal, context, nullptr);
}

// When sizes is non-null, it receives one size per child, in child order, for placeChildren.
Size StackDrawable::stackSize(Proposal p, const LayoutContext& context, std::vector<Size>* sizes) const {
    const std::size_t count = children().size();
    std::vector<Size> chosen(count);
    // Each layered child gets the whole proposal, and the stack is as large as its largest child
    // on each axis.
    if (axis_ == Axis::layered) {
        Size total;
        for (std::size_t i = 0; i < count; ++i) {
            chosen[i] = child(i).sizeThatFits(p, context);
            total.width = std::max(total.width, chosen[i].width);
            total.height = std::max(total.height, chosen[i].height);
        }
        if (sizes)
            *sizes = std::move(chosen);
        return total;
    }

    const bool horizontal = axis_ == Axis::horizontal;
    // along, across, propose and spacerSize let one code path serve both axes by swapping width
    // and height.
    auto along = [horizontal](Size s) { return horizontal ? s.width : s.height; };
    auto across = [horizontal](Size s) { return horizontal ? s.height : s.width; };
    auto propose = [horizontal](std::optional<double> a, std::optional<double> c) {
        return horizontal ? Proposal{a, c} : Proposal{c, a};
    };
    auto spacerSize = [horizontal](double l) { return horizontal ? Size{l, 0} : Size{0, l}; };
    const std::optional<double> offeredAlong = horizontal ? p.width : p.height;
    const std::optional<double> offeredAcross = horizontal ? p.height : p.width;

    // The total of the gaps between children; n children have n-1 gaps.
    double spacing = 0;
    for (std::size_t i = 1; i < count; ++i)
        spacing += spacingBefore(i);

    // A spacer is not measured through sizeThatFits here. It takes the larger of its minimum and a
    // finite offered length, or just its minimum when no finite length is offered.
    auto spacerLength = [](double minimum, std::optional<double> offered) {
        return std::max(minimum, offered && std::isfinite(*offered) ? *offered : 0.0);
    };

    // When layout::finite rejects the offered length, spacers stay at their minimum and every
    // other child receives the same unsplit proposal.
    if (!layout::finite(offeredAlong)) {
        for (std::size_t i = 0; i < count; ++i) {
            if (const auto minimum = child(i).spacerMinLength())
                chosen[i] = spacerSize(spacerLength(*minimum, std::nullopt));
            else
                chosen[i] = child(i).sizeThatFits(propose(offeredAlong, offeredAcross), context);
        }
    } else {
        // The least flexible children choose first, each offered an even share of what is left.
        std::vector<double> flexibility(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (child(i).spacerMinLength()) {
                // Spacers get infinite flexibility, so they are offered space last and take what
                // remains.
                flexibility[i] = std::numeric_limits<double>::infinity();
                continue;
            }
            // Flexibility is how much the child's length along the axis changes between a proposal
            // of 0 and a proposal of infinity; a fixed-size child scores 0.
            const double smallest = along(child(i).sizeThatFits(propose(0.0, offeredAcross), context));
            const double largest = along(child(i).sizeThatFits(
                propose(std::numeric_limits<double>::infinity(), offeredAcross), context));
            flexibility[i] = largest - smallest;
        }
        std::vector<std::size_t> order(count);
        std::iota(order.begin(), order.end(), 0);
        // stable_sort keeps declaration order among children of equal flexibility.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return flexibility[a] < flexibility[b]; });
        // Example: an offer of 130 with two gaps of 10 leaves 110 for three children. A fixed
        // child 20 long is offered 110/3 and takes 20, leaving 90. A flexible child is then
        // offered 45 and, if it takes all of it, leaves 45 for a final spacer, which gets
        // max(minimum, 45).
        double remaining = *offeredAlong - spacing;
        std::size_t left = count;
        for (std::size_t i : order) {
            // Clamped at 0, so children that overrun the offer do not make later shares negative.
            const double share = std::max(0.0, remaining / static_cast<double>(left));
            if (const auto minimum = child(i).spacerMinLength())
                chosen[i] = spacerSize(spacerLength(*minimum, share));
            else
                chosen[i] = child(i).sizeThatFits(propose(share, offeredAcross), context);
            // Subtracts the length actually chosen, not the share, so a child that takes less
            // leaves more for the children after it.
            remaining -= along(chosen[i]);
            --left;
        }
    }

    // The length along the axis is all gaps plus all child lengths; the length across is that of
    // the largest child.
    double total = spacing, cross = 0;
    for (const auto& size : chosen) {
        total += along(size);
        cross = std::max(cross, across(size));
    }
    if (sizes)
        *sizes = std::move(chosen);
    return horizontal ? Size{total, cross} : Size{cross, total};
}

std::vector<Rect> StackDrawable::placeChildren(Rect frame, const LayoutContext& context) const {
    std::vector<Size> sizes;
    // The frame's size becomes the proposal, so these sizes match what the stack reported when
    // measured with that size.
    stackSize({frame.size.width, frame.size.height}, context, &sizes);
    std::vector<Rect> frames;
    const Point origin = frame.origin;
    if (axis_ == Axis::layered) {
        for (const Size size : sizes)
            frames.push_back({layout::aligned(alignment_, origin, frame.size, size), size});
        return frames;
    }
    const bool horizontal = axis_ == Axis::horizontal;
    double position = horizontal ? origin.x : origin.y;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Gaps come from spacingBefore, as in stackSize, so the positions add up to the measured
        // length.
        position += spacingBefore(i);
        const Size s = sizes[i];
        // Across the axis, each child is offset by layout::offset of the room the frame leaves
        // beside that child.
        if (horizontal)
            frames.push_back(
                {{position, origin.y + layout::offset(alignment_.vertical, frame.size.height - s.height)},
                 s});
        else
            frames.push_back(
                {{origin.x + layout::offset(alignment_.horizontal, frame.size.width - s.width), position},
                 s});
        position += horizontal ? s.width : s.height;
    }
    return frames;
}

Size SpacerDrawable::sizeThatFits(Proposal p, const LayoutContext&) const {
    // An unset minimum defaults to defaultSpacing. Each axis takes the larger of that minimum and
    // the proposal, with 0 as orDefault's fallback.
    const double minimum = minLength_.value_or(defaultSpacing);
    return {std::max(minimum, layout::orDefault(p.width, 0)),
            std::max(minimum, layout::orDefault(p.height, 0))};
}

View ZStack(Alignment alignment, std::vector<View> children) {
    return View::make(ZStackNode{alignment}, std::move(children));
}
// The shorter overloads fill in center alignment and absent spacing, which are the defaults
// describe leaves out.
View ZStack(std::vector<View> children) {
    return ZStack(Alignment::center, std::move(children));
}

View VStack(HorizontalAlignment alignment, std::optional<double> spacing, std::vector<View> children) {
    return View::make(VStackNode{alignment, spacing}, std::move(children));
}
View VStack(HorizontalAlignment alignment, std::vector<View> children) {
    return VStack(alignment, std::nullopt, std::move(children));
}
View VStack(std::vector<View> children) {
    return VStack(HorizontalAlignment::center, std::nullopt, std::move(children));
}

View HStack(VerticalAlignment alignment, std::optional<double> spacing, std::vector<View> children) {
    return View::make(HStackNode{alignment, spacing}, std::move(children));
}
View HStack(VerticalAlignment alignment, std::vector<View> children) {
    return HStack(alignment, std::nullopt, std::move(children));
}
View HStack(std::vector<View> children) {
    return HStack(VerticalAlignment::center, std::nullopt, std::move(children));
}

View Spacer() {
    return View::make(SpacerNode{});
}

} // namespace ui
