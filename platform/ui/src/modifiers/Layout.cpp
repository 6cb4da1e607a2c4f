/*
 * Layout modifiers (padding, fixed and flexible frames, aspect ratio) each wrap the content
 * drawable in a ModifierDrawable subclass. That subclass reshapes the proposal passed down and the
 * size reported up, then places the single child within the granted frame. Each modifier's wrap
 * builds its drawable, and outline writes it as one modifier call line. Helpers in the anonymous
 * namespace compute ratio proposals, clamped proposals and flexible frame sides.
 */
#include "ui/modifiers/Layout.h"

#include "ui/OutlineWriter.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

using outlining::number;

// Names the three common sets directly; otherwise lists edges in top, leading, bottom, trailing
// order, bracketing them when there is more than one. For example, top alone gives top, top with
// leading gives [top, leading], and an empty set gives [].
std::string edgesName(EdgeSet edges) {
    if (edges == EdgeSet::all)
        return "all";
    if (edges == EdgeSet::horizontal)
        return "horizontal";
    if (edges == EdgeSet::vertical)
        return "vertical";
    std::string names;
    int count = 0;
    for (const auto& [edge, name] :
         {std::pair{Edge::top, "top"}, std::pair{Edge::leading, "leading"}, std::pair{Edge::bottom, "bottom"},
          std::pair{Edge::trailing, "trailing"}})
        if (edges.contains(edge)) {
            // The separator goes before every name but the first.
            names += (count++ ? ", " : "") + std::string(name);
        }
    return count == 1 ? names : "[" + names + "]";
}

void addAlignment(outlining::Arguments& arguments, Alignment alignment) {
    // Center is the default, so it is left out of the outline.
    if (alignment != Alignment::center)
        arguments.add("alignment: " + outlining::name(alignment));
}

// The size with the ratio (width / height) that fits in or fills the proposal.
Proposal ratioProposal(double ratio, ContentMode mode, Proposal proposal, Size ideal) {
    const bool width = layout::finite(proposal.width), height = layout::finite(proposal.height);
    if (width && height) {
        const double w = std::max(0.0, *proposal.width), h = std::max(0.0, *proposal.height);
        // A zero height counts as wider, so the division below never divides by zero.
        const bool wider = h == 0 || w / h > ratio;
        // Fit with a wider proposal, or fill with a taller one, sizes from the height. For
        // example, ratio 2 in 300×100 is wider (3 > 2), so fit gives 200×100 and fill gives
        // 300×150.
        if ((mode == ContentMode::fit) == wider)
            return {h * ratio, h};
        return {w, w / ratio};
    }
    // With only one finite side, the other side follows from the ratio.
    if (width)
        return {*proposal.width, *proposal.width / ratio};
    if (height)
        return {*proposal.height * ratio, *proposal.height};
    // With neither side finite, the content's ideal width sets the size.
    return {ideal.width, ideal.width / ratio};
}

std::optional<double> clampProposal(std::optional<double> value, std::optional<double> low,
                                    std::optional<double> high) {
    // An absent value stays absent; otherwise low is applied before high, so when low exceeds high
    // the result is high.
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
    // An absent or infinite proposal counts as the child's own size, so on that side the frame
    // hugs the child.
    const double offered = proposed && !std::isinf(*proposed) ? *proposed : child;
    // With child 50, offer 200, minimum 80 and maximum 300, this step gives max(80, min(50, 200))
    // = 80, and the next gives min(300, max(80, 200)) = 200.
    if (low)
        side = std::max(*low, std::min(side, offered));
    if (high)
        side = std::min(*high, std::max(side, offered));
    return layout::length(side);
}

} // namespace

// Holds the content as its only child, and sizing defers to it unchanged, so subclasses override
// only what they reshape.
ModifierDrawable::ModifierDrawable(std::unique_ptr<Drawable> content)
    : Drawable(drawables(std::move(content))) {}

Size ModifierDrawable::sizeThatFits(Proposal proposal, const LayoutContext& context) const {
    return content().sizeThatFits(proposal, context);
}

FrameDrawable::FrameDrawable(std::unique_ptr<Drawable> content, std::optional<double> width,
                             std::optional<double> height, Alignment alignment)
    : ModifierDrawable(std::move(content))
    , width_(width)
    , height_(height)
    , alignment_(alignment) {}

Size FrameDrawable::sizeThatFits(Proposal p, const LayoutContext& context) const {
    // Each fixed side replaces the proposal for the child; unset sides pass the parent's proposal
    // through.
    const Size child =
        content().sizeThatFits({width_ ? width_ : p.width, height_ ? height_ : p.height}, context);
    // The frame reports its fixed sides whatever the child chose, and takes the child's size only
    // on unset sides.
    return {layout::length(width_.value_or(child.width)), layout::length(height_.value_or(child.height))};
}

std::vector<Rect> FrameDrawable::placeChildren(Rect frame, const LayoutContext& context) const {
    // The child is proposed the whole frame and aligned within it.
    return {
        layout::alignedChild(content(), alignment_, frame, {frame.size.width, frame.size.height}, context)};
}

FlexibleFrameDrawable::FlexibleFrameDrawable(std::unique_ptr<Drawable> content, const FlexibleFrame& frame)
    : ModifierDrawable(std::move(content))
    , frame_(frame) {}

// An unproposed side first takes the ideal, then is clamped to the minimum and maximum. For
// example, no width proposal with ideal 100 and maximum 80 proposes 80.
Proposal FlexibleFrameDrawable::contentProposal(Proposal p) const {
    if (!p.width && frame_.idealWidth)
        p.width = frame_.idealWidth;
    if (!p.height && frame_.idealHeight)
        p.height = frame_.idealHeight;
    return {clampProposal(p.width, frame_.minWidth, frame_.maxWidth),
            clampProposal(p.height, frame_.minHeight, frame_.maxHeight)};
}

Size FlexibleFrameDrawable::sizeThatFits(Proposal p, const LayoutContext& context) const {
    const Size child = content().sizeThatFits(contentProposal(p), context);
    // The frame's own size uses the ideal-filled proposal without clamping, so flexibleSide can
    // widen to the offer within the bounds.
    Proposal offered = p;
    if (!offered.width && frame_.idealWidth)
        offered.width = frame_.idealWidth;
    if (!offered.height && frame_.idealHeight)
        offered.height = frame_.idealHeight;
    return {flexibleSide(child.width, offered.width, frame_.minWidth, frame_.maxWidth),
            flexibleSide(child.height, offered.height, frame_.minHeight, frame_.maxHeight)};
}

std::vector<Rect> FlexibleFrameDrawable::placeChildren(Rect frame, const LayoutContext& context) const {
    // Placement proposes the frame's size through the same clamping the child got when sized.
    return {layout::alignedChild(content(), frame_.alignment, frame,
                                 contentProposal({frame.size.width, frame.size.height}), context)};
}

PaddingDrawable::PaddingDrawable(std::unique_ptr<Drawable> content, EdgeInsets insets)
    : ModifierDrawable(std::move(content))
    , insets_(insets) {}

Size PaddingDrawable::sizeThatFits(Proposal p, const LayoutContext& context) const {
    // Insets are removed from the proposal on the way down and added back to the child's answer,
    // so the padded size always includes them.
    const double across = insets_.leading + insets_.trailing, down = insets_.top + insets_.bottom;
    const Size child =
        content().sizeThatFits({layout::shrink(p.width, across), layout::shrink(p.height, down)}, context);
    return {child.width + across, child.height + down};
}

std::vector<Rect> PaddingDrawable::placeChildren(Rect frame, const LayoutContext& context) const {
    // The inner area is the frame less the insets, shifted by the leading and top insets.
    const Size inner{layout::length(frame.size.width - insets_.leading - insets_.trailing),
                     layout::length(frame.size.height - insets_.top - insets_.bottom)};
    const Rect within{{frame.origin.x + insets_.leading, frame.origin.y + insets_.top}, inner};
    return {layout::alignedChild(content(), {}, within, {inner.width, inner.height}, context)};
}

AspectRatioDrawable::AspectRatioDrawable(std::unique_ptr<Drawable> content, std::optional<double> ratio,
                                         ContentMode mode)
    : ModifierDrawable(std::move(content))
    , ratio_(ratio)
    , mode_(mode) {}

Size AspectRatioDrawable::sizeThatFits(Proposal p, const LayoutContext& context) const {
    // The content's size for an empty proposal supplies the ratio when none is given.
    const Size ideal = content().sizeThatFits({}, context);
    const double ratio = ratio_.value_or(ideal.height > 0 ? ideal.width / ideal.height : 0);
    // Zero-height content, or a zero, negative or non-finite ratio, leaves the proposal untouched.
    if (!std::isfinite(ratio) || ratio <= 0)
        return content().sizeThatFits(p, context);
    return content().sizeThatFits(ratioProposal(ratio, mode_, p, ideal), context);
}

std::unique_ptr<Drawable> Padding::wrap(std::unique_ptr<Drawable> content, const DrawableBuilder&,
                                        const Inherited&) const {
    // Edges outside the set get a zero inset.
    auto side = [&](Edge edge) { return edges.contains(edge) ? length : 0; };
    return std::make_unique<PaddingDrawable>(
        std::move(content),
        EdgeInsets{side(Edge::top), side(Edge::leading), side(Edge::bottom), side(Edge::trailing)});
}

std::unique_ptr<Drawable> Frame::wrap(std::unique_ptr<Drawable> content, const DrawableBuilder&,
                                      const Inherited&) const {
    return std::make_unique<FrameDrawable>(std::move(content), width, height, alignment);
}

std::unique_ptr<Drawable> FlexibleFrame::wrap(std::unique_ptr<Drawable> content, const DrawableBuilder&,
                                              const Inherited&) const {
    // The whole modifier is copied in, so the drawable sees every bound and the alignment.
    return std::make_unique<FlexibleFrameDrawable>(std::move(content), *this);
}

std::unique_ptr<Drawable> AspectRatio::wrap(std::unique_ptr<Drawable> content, const DrawableBuilder&,
                                            const Inherited&) const {
    return std::make_unique<AspectRatioDrawable>(std::move(content), ratio, contentMode);
}

void Padding::outline(OutlineWriter& writer) const {
    // All edges print as a bare length with no edge list.
    if (edges == EdgeSet::all)
        writer.line(".padding(" + number(length) + ")");
    else
        writer.line(".padding(" + edgesName(edges) + ", " + number(length) + ")");
}

void Frame::outline(OutlineWriter& writer) const {
    outlining::Arguments arguments;
    arguments.add("width", width).add("height", height);
    addAlignment(arguments, alignment);
    writer.line(arguments.in(".frame"));
}

void FlexibleFrame::outline(OutlineWriter& writer) const {
    outlining::Arguments arguments;
    arguments.add("minWidth", minWidth)
        .add("idealWidth", idealWidth)
        .add("maxWidth", maxWidth)
        .add("minHeight", minHeight)
        .add("idealHeight", idealHeight)
        .add("maxHeight", maxHeight);
    addAlignment(arguments, alignment);
    writer.line(arguments.in(".frame"));
}

void AspectRatio::outline(OutlineWriter& writer) const {
    const std::string mode = contentMode == ContentMode::fill ? "fill" : "fit";
    // Without a ratio, the modifier outlines as scaledToFit or scaledToFill.
    if (ratio)
        writer.line(".aspectRatio(" + number(*ratio) + ", " + mode + ")");
    else
        writer.line(contentMode == ContentMode::fill ? ".scaledToFill" : ".scaledToFit");
}

} // namespace ui
