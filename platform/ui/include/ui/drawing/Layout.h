#pragma once

#include "ui/Geometry.h"
#include "ui/drawing/Canvas.h"
#include "ui/drawing/Text.h"
#include "uikit/Geometry.h"
#include "uikit/UIImage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui::drawing {

// The space a parent offers a child: a missing side asks for the child's ideal size on that
// side; an infinite one for its largest.
struct Proposal {
    std::optional<double> width;
    std::optional<double> height;
    bool operator==(const Proposal&) const = default;
};

// The layout speaks the views' own geometry.
using ui::Alignment;
using ui::ContentMode;
using ui::EdgeInsets;
using ui::HorizontalAlignment;
using ui::VerticalAlignment;

// One node of what the layout pass works on: the views' tree with every modifier that changes
// layout or drawing as a node of its own around what it modifies. What a node reads depends on
// its kind; the rest of its fields are ignored.
struct Element {
    enum class Kind {
        empty,
        hstack,        // children side by side; alignment.vertical, spacing
        vstack,        // children top to bottom; alignment.horizontal, spacing
        zstack,        // children layered back to front; alignment
        spacer,        // minLength
        text,          // text
        image,         // image, resizable, imagePaint
        shape,         // shape, fill, stroke, lineWidth
        color,         // color
        frame,         // width, height (fixed, either may be absent), alignment; children[0]
        flexibleFrame, // min/ideal/max width and height, alignment; children[0]
        padding,       // insets; children[0]
        aspectRatio,   // ratio (absent: the child's ideal one), contentMode; children[0]
        background,    // children[0] sized by itself, children[1] behind it at its size; alignment
        overlay,       // children[0] sized by itself, children[1] over it at its size; alignment
        opacity,       // opacity; children[0]
        clip,          // shape; children[0] drawn inside its frame's shape
        accentable,    // children[0] drawn in the accent group when accented
        gauge,         // accessory circular gauge: fraction; children: currentValueLabel, label
    };

    Kind kind = Kind::empty;
    std::vector<Element> children;

    Alignment alignment;
    std::optional<double> spacing;
    std::optional<double> minLength;

    TextBlock text;

    std::shared_ptr<const uikit::UIImage> image;
    // Pixels per point of the picture: asset pictures are made for the screen's scale.
    double imageScale = 1;
    bool resizable = false;
    ImagePaint imagePaint;

    Shape shape;
    std::optional<Color> fill;
    std::optional<Color> stroke;
    double lineWidth = 1;
    Color color = Color::black();

    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> minWidth;
    std::optional<double> idealWidth;
    std::optional<double> maxWidth;
    std::optional<double> minHeight;
    std::optional<double> idealHeight;
    std::optional<double> maxHeight;

    EdgeInsets insets;
    std::optional<double> ratio;
    ContentMode contentMode = ContentMode::fit;
    double opacity = 1;
    // The gauge's value within its range, 0 to 1.
    double fraction = 0;
};

// The platform's spacing between neighbours in a stack that sets none.
inline constexpr double defaultSpacing = 8;

// A laid-out node: the element and its frame in the coordinates of the whole picture.
struct Placed {
    const Element* element = nullptr;
    uikit::CGRect frame;
    std::vector<Placed> children;
};

// Sizes and places every node of a tree for the space of a widget family, the way the
// platform's declarative layout does it: a parent proposes a size, the child chooses its own,
// the parent places it.
class Layout {
public:
    explicit Layout(const TextEngine& engine)
        : engine_(engine) {}

    uikit::CGSize sizeThatFits(const Element& element, Proposal proposal) const;

    // The tree laid out in a space of size, the root centred in it. The result points into the
    // tree, which must outlive it.
    Placed place(const Element& root, uikit::CGSize size) const;
    Placed place(Element&& root, uikit::CGSize size) const = delete;

private:
    Placed placeAt(const Element& element, uikit::CGPoint origin, uikit::CGSize size) const;
    uikit::CGSize stackSize(const Element& element, Proposal proposal,
                            std::vector<uikit::CGSize>* sizes) const;

    const TextEngine& engine_;
};

// Draws a laid-out tree; the canvas's paint mode applies to all of it, accentable nodes switch
// to accentMode.
void draw(Canvas& canvas, const TextEngine& engine, const Placed& placed, const PaintMode& accentMode);

} // namespace ui::drawing
