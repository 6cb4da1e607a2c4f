#pragma once

#include "foundation/Date.h"
#include "ui/DrawingSpace.h"
#include "ui/Font.h"
#include "ui/Painting.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// The drawn form of views: a tree of drawables, each of which measures itself, places its
// children and paints. Every view kind and modifier makes its own (see ui/ViewCore.h); the
// layout pass and the paint pass below drive them without knowing any.
namespace ui {

class View;
struct TextBlock;

// The space a parent offers a child: a missing side asks for the child's ideal size on that
// side; an infinite one for its largest.
struct Proposal {
    std::optional<double> width;
    std::optional<double> height;
    bool operator==(const Proposal&) const = default;
};

// The platform's spacing between neighbours in a stack that sets none.
inline constexpr double defaultSpacing = 8;

// Measures texts for the layout (the drawing's text engine is one): with no width a text keeps
// to one line per paragraph; with a width it wraps there; with a height or a line limit it drops
// the lines that do not fit.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual Size measure(const TextBlock& text, std::optional<double> width = std::nullopt,
                         std::optional<double> height = std::nullopt) const = 0;
};

struct LayoutContext {
    const TextMeasurer& text;
};

class Drawable;
class Painter;

// A laid-out node: the drawable and its frame in the coordinates of the whole picture.
struct Placed {
    const Drawable* drawable = nullptr;
    Rect frame;
    std::vector<Placed> children;
};

class Drawable {
public:
    explicit Drawable(std::vector<std::unique_ptr<Drawable>> children = {});
    virtual ~Drawable();
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;

    // What it is, for reading a tree ("Text", "Frame").
    virtual std::string_view name() const = 0;
    const std::vector<std::unique_ptr<Drawable>>& children() const { return children_; }

    // The size it chooses within a proposal.
    virtual Size sizeThatFits(Proposal proposal, const LayoutContext& context) const = 0;
    // The frames of its children, in the picture's coordinates, once it has its own frame. By
    // default each child is offered the whole frame and centred in it.
    virtual std::vector<Rect> placeChildren(Rect frame, const LayoutContext& context) const;
    // Paints itself and, through the painter, its children; by default only its children.
    virtual void paint(GraphicsContext& context, const Placed& placed, const Painter& painter) const;
    // A spacer's least length along a stack; nothing for any other drawable.
    virtual std::optional<double> spacerMinLength() const { return std::nullopt; }

protected:
    const Drawable& child(std::size_t index) const { return *children_[index]; }

private:
    std::vector<std::unique_ptr<Drawable>> children_;
};

// Drawables in a vector, in the order given, for a drawable's children.
template <class... Each> std::vector<std::unique_ptr<Drawable>> drawables(std::unique_ptr<Each>... each) {
    std::vector<std::unique_ptr<Drawable>> all;
    all.reserve(sizeof...(each));
    (all.push_back(std::move(each)), ...);
    return all;
}

// The layout pass: sizes and places every node of a tree the way the platform's declarative
// layout does it: a parent proposes a size, the child chooses its own, the parent places it.
class Layout {
public:
    explicit Layout(const TextMeasurer& text)
        : context_{text} {}

    Size sizeThatFits(const Drawable& drawable, Proposal proposal) const;
    // The tree laid out in a space, the root centred in it. The result points into the tree,
    // which must outlive it.
    Placed place(const Drawable& root, Size space) const;

private:
    Placed placeAt(const Drawable& drawable, Rect frame) const;

    LayoutContext context_;
};

// The paint pass: the context's paint mode applies to a whole tree; accentable drawables switch
// to the accent mode when the tree is drawn tinted.
class Painter {
public:
    Painter(PaintMode accentMode, bool accenting)
        : accentMode_(accentMode)
        , accenting_(accenting) {}

    void paint(GraphicsContext& context, const Placed& placed) const;
    void paintChildren(GraphicsContext& context, const Placed& placed) const;

    const PaintMode& accentMode() const { return accentMode_; }
    bool accenting() const { return accenting_; }

private:
    PaintMode accentMode_;
    bool accenting_;
};

// Paints a laid-out tree in the context's paint mode, accentable parts in accentMode when that
// mode is tinted.
void paint(GraphicsContext& context, const Placed& placed, const PaintMode& accentMode);

// What drawables lay out with.
namespace layout {

bool finite(std::optional<double> value);
// A side that is usable as a length: finite and not negative.
double length(double value);
double orDefault(std::optional<double> proposed, double fallback);
// A proposed side less by, an absent or infinite one kept.
std::optional<double> shrink(std::optional<double> value, double by);
double offset(HorizontalAlignment alignment, double room);
double offset(VerticalAlignment alignment, double room);
Point aligned(Alignment alignment, Point origin, Size outer, Size inner);
// The frame of a child that chooses its size within proposal and is aligned in outer.
Rect alignedChild(const Drawable& child, Alignment alignment, Rect outer, Proposal proposal,
                  const LayoutContext& context);

} // namespace layout

// What a view passes down to the texts, shapes and symbols under it; an inner modifier wins
// over an outer one.
struct Inherited {
    std::optional<Font> font;
    std::optional<Font::Weight> weight;
    std::optional<Color> foreground;
    std::optional<int> lineLimit;
    TextAlignment alignment = TextAlignment::leading;
};

// Builds the drawn form of a resolved view for a family, a style and a moment (relative dates
// read the time since it).
class DrawableBuilder {
public:
    DrawableBuilder(const Family& family, const RenderingStyle& style, foundation::Date now)
        : family_(family)
        , style_(style)
        , now_(now) {}

    // The view's kind made drawable, each modifier wrapped around it in the order applied.
    std::unique_ptr<Drawable> build(const View& view, Inherited inherited = {}) const;
    // The drawn forms of the view's children; a child that only holds others (with no modifier
    // of its own) is replaced by what it holds.
    std::vector<std::unique_ptr<Drawable>> buildChildren(const View& view, const Inherited& inherited) const;
    // A node that only holds others draws as its one child, as a layered stack of several, or
    // as nothing.
    std::unique_ptr<Drawable> buildInPlace(const View& view, const Inherited& inherited) const;

    const Family& family() const { return family_; }
    const RenderingStyle& style() const { return style_; }
    foundation::Date now() const { return now_; }
    // The colour of texts, symbols and unpainted shapes that set none.
    Color foreground(const Inherited& inherited) const {
        return inherited.foreground.value_or(family_.primary);
    }
    // The font of texts and symbols that set none.
    Font font(const Inherited& inherited) const {
        return inherited.font.value_or(Font::system(family_.bodySize));
    }

private:
    const Family& family_;
    const RenderingStyle& style_;
    foundation::Date now_;
};

} // namespace ui
