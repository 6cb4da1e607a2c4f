/*
 * Sizes and places a tree of Drawables. Layout::place asks the root for its size within the given
 * space and aligns it there with the default alignment. placeAt then recurses: each drawable's
 * placeChildren turns its own frame into one frame per child, and the resulting Placed tree pairs
 * every drawable with its frame.
 */
#include "ui/Drawable.h"

#include <algorithm>
#include <cmath>

namespace ui {

Drawable::Drawable(std::vector<std::unique_ptr<Drawable>> children)
    : children_(std::move(children)) {}

Drawable::~Drawable() = default;

std::vector<Rect> Drawable::placeChildren(Rect frame, const LayoutContext& context) const {
    // The child chose its size for this frame already; it stays centred on it.
    std::vector<Rect> frames;
    for (const auto& child : children_)
        frames.push_back(
            layout::alignedChild(*child, {}, frame, {frame.size.width, frame.size.height}, context));
    return frames;
}

namespace layout {

// Only a present, finite proposal counts; nullopt, infinity and NaN all give false.
bool finite(std::optional<double> value) {
    return value && std::isfinite(*value);
}

// NaN and infinities become 0, and negative values are clamped to 0.
double length(double value) {
    return std::isfinite(value) ? std::max(0.0, value) : 0.0;
}

double orDefault(std::optional<double> proposed, double fallback) {
    return finite(proposed) ? std::max(0.0, *proposed) : fallback;
}

// Infinity and nullopt pass through unchanged; a finite value drops by the given amount but not
// below 0, so 10 shrunk by 16 gives 0.
std::optional<double> shrink(std::optional<double> value, double by) {
    if (!value)
        return std::nullopt;
    return std::isinf(*value) ? *value : std::max(0.0, *value - by);
}

// room is outer minus inner and may be negative: outer 100 and inner 140 centred give an offset of
// -20.
double offset(HorizontalAlignment alignment, double room) {
    switch (alignment) {
    case HorizontalAlignment::leading:
        return 0;
    case HorizontalAlignment::center:
        return room / 2;
    case HorizontalAlignment::trailing:
        return room;
    }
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

Point aligned(Alignment alignment, Point origin, Size outer, Size inner) {
    return {origin.x + offset(alignment.horizontal, outer.width - inner.width),
            origin.y + offset(alignment.vertical, outer.height - inner.height)};
}

Rect alignedChild(const Drawable& child, Alignment alignment, Rect outer, Proposal proposal,
                  const LayoutContext& context) {
    const Size size = child.sizeThatFits(proposal, context);
    return {aligned(alignment, outer.origin, outer.size, size), size};
}

} // namespace layout

Size Layout::sizeThatFits(const Drawable& drawable, Proposal proposal) const {
    return drawable.sizeThatFits(proposal, context_);
}

Placed Layout::place(const Drawable& root, Size space) const {
    const Size chosen = sizeThatFits(root, {space.width, space.height});
    return placeAt(root, {layout::aligned({}, {0, 0}, space, chosen), chosen});
}

Placed Layout::placeAt(const Drawable& drawable, Rect frame) const {
    Placed placed{&drawable, frame, {}};
    const auto& children = drawable.children();
    if (children.empty())
        return placed;
    const std::vector<Rect> frames = drawable.placeChildren(frame, context_);
    // Stops at the shorter list, so children beyond the frames placeChildren returned are left out
    // of the Placed tree.
    for (std::size_t i = 0; i < children.size() && i < frames.size(); ++i)
        placed.children.push_back(placeAt(*children[i], frames[i]));
    return placed;
}

} // namespace ui
