/*
 * Defines the geometry value types that layout, modifiers and painting share: alignments along
 * each axis and their combinations, sets of edges for padding, per-side insets and stroke styles.
 * The platform's size, point and rectangle types are reused under shorter names. Named alignments
 * and edge sets are constexpr constants, so they can serve as defaults and be compared with the
 * defaulted equality operators.
 */
#pragma once

#include "uikit/Geometry.h"

#include <limits>
#include <vector>

namespace ui {

// For frames that take all the space offered: .frame(maxWidth: infinity).
inline constexpr double infinity = std::numeric_limits<double>::infinity();

enum class HorizontalAlignment { leading, center, trailing };
enum class VerticalAlignment { top, center, bottom };

// Where a child sits in a layered stack, a frame or a background.
struct Alignment {
    // Both axes default to center, so a value-initialised Alignment equals Alignment::center.
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::center;

    static const Alignment center;
    static const Alignment leading;
    static const Alignment trailing;
    static const Alignment top;
    static const Alignment bottom;
    static const Alignment topLeading;
    static const Alignment topTrailing;
    static const Alignment bottomLeading;
    static const Alignment bottomTrailing;

    bool operator==(const Alignment&) const = default;
};

// The named alignments are defined after the struct because a type is incomplete inside its own
// body and cannot define static constants of itself there.
inline constexpr Alignment Alignment::center{HorizontalAlignment::center, VerticalAlignment::center};
inline constexpr Alignment Alignment::leading{HorizontalAlignment::leading, VerticalAlignment::center};
inline constexpr Alignment Alignment::trailing{HorizontalAlignment::trailing, VerticalAlignment::center};
inline constexpr Alignment Alignment::top{HorizontalAlignment::center, VerticalAlignment::top};
inline constexpr Alignment Alignment::bottom{HorizontalAlignment::center, VerticalAlignment::bottom};
inline constexpr Alignment Alignment::topLeading{HorizontalAlignment::leading, VerticalAlignment::top};
inline constexpr Alignment Alignment::topTrailing{HorizontalAlignment::trailing, VerticalAlignment::top};
inline constexpr Alignment Alignment::bottomLeading{HorizontalAlignment::leading, VerticalAlignment::bottom};
inline constexpr Alignment Alignment::bottomTrailing{HorizontalAlignment::trailing,
                                                     VerticalAlignment::bottom};

enum class Edge { top, leading, bottom, trailing };

// A set of edges, for padding: Edge::top, Edge::leading | Edge::trailing, EdgeSet::horizontal.
class EdgeSet {
public:
    constexpr EdgeSet() = default;
    // Implicit on purpose, so a single Edge can be passed wherever an EdgeSet is expected. Each
    // edge becomes one bit from its enum value: top 1, leading 2, bottom 4, trailing 8.
    constexpr EdgeSet(Edge edge)
        : bits_(1u << static_cast<unsigned>(edge)) {}

    static const EdgeSet horizontal;
    static const EdgeSet vertical;
    static const EdgeSet all;

    // A default-constructed set has no bits, so it contains no edge.
    constexpr bool contains(Edge edge) const { return (bits_ & EdgeSet(edge).bits_) != 0; }
    // The union of both sets' bits, built through the tagged constructor so the raw bits are not
    // read as an Edge.
    constexpr EdgeSet operator|(EdgeSet other) const { return EdgeSet(bits_ | other.bits_, 0); }
    bool operator==(const EdgeSet&) const = default;

private:
    // The unused int parameter only keeps this raw-bits constructor apart from the public Edge
    // one.
    constexpr EdgeSet(unsigned bits, int)
        : bits_(bits) {}
    unsigned bits_ = 0;
};

// Lets two edges combine directly into a set; for example, Edge::top | Edge::bottom gives bits 1 |
// 4 = 5.
constexpr EdgeSet operator|(Edge a, Edge b) {
    return EdgeSet(a) | EdgeSet(b);
}

inline constexpr EdgeSet EdgeSet::horizontal = Edge::leading | Edge::trailing;
inline constexpr EdgeSet EdgeSet::vertical = Edge::top | Edge::bottom;
// All four bits set: 1 | 2 | 4 | 8 = 15.
inline constexpr EdgeSet EdgeSet::all = EdgeSet::horizontal | EdgeSet::vertical;

struct EdgeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;
    bool operator==(const EdgeInsets&) const = default;
};

// The platform's geometry under the names the views use.
using Size = uikit::CGSize;
using Point = uikit::CGPoint;
using Rect = uikit::CGRect;

// How content with an aspect ratio fills a space.
enum class ContentMode { fit, fill };

enum class TextAlignment { leading, center, trailing };

enum class RoundedCornerStyle { circular, continuous };

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

// How a shape's outline is drawn; the defaults are the platform's.
struct StrokeStyle {
    double lineWidth = 1;
    LineCap lineCap = LineCap::butt;
    LineJoin lineJoin = LineJoin::miter;
    double miterLimit = 10;
    std::vector<double> dash = {};
    double dashPhase = 0;
    bool operator==(const StrokeStyle&) const = default;
};

} // namespace ui
