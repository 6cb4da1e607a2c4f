#pragma once

#include "ui/Color.h"
#include "ui/Geometry.h"
#include "uikit/UIImage.h"

#include <memory>
#include <optional>

// What view kinds paint with: shapes, paint modes, and the graphics context they paint into.
// The drawing library implements the context with cairo and pango; the views never see either.
namespace ui {

struct TextBlock;

// The outlines the views fill, stroke and clip to. A circle is the largest one centred in its
// rectangle; a capsule's corners are half its shorter side. Continuous corners are drawn as
// circular ones.
enum class ShapeKind { rectangle, roundedRectangle, circle, ellipse, capsule };

struct ShapeGeometry {
    ShapeKind kind = ShapeKind::rectangle;
    double cornerRadius = 0;
};

// The relative luminance of sRGB components.
constexpr double luminance(double red, double green, double blue) {
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}

// How colours are turned as they are drawn: unchanged, every colour replaced by one tint (its
// alpha kept), or every colour made the grey of its luminance. The rendering modes are built
// from these.
struct PaintMode {
    enum class Kind { asIs, tinted, grey };
    Kind kind = Kind::asIs;
    Color tint = Color::black();

    static constexpr PaintMode asIs() { return {}; }
    static constexpr PaintMode tinted(Color colour) { return {Kind::tinted, colour}; }
    static constexpr PaintMode grey() { return {Kind::grey}; }

    Color apply(Color colour) const;
};

// How an image is painted: in its own colours, or as a template whose alpha is filled with one
// colour. An image that keeps its colours ignores a tint (a photo marked full colour).
struct ImagePaint {
    std::optional<Color> templateColor;
    bool keepsColorsWhenTinted = false;
};

// Where drawables paint. Rectangles are in points from the top-left corner. State (clip, paint
// mode) is saved and restored in pairs; a layer collects what is painted until it ends, then
// lays it down at an opacity.
class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void setPaintMode(PaintMode mode) = 0;
    virtual const PaintMode& paintMode() const = 0;

    virtual void beginLayer() = 0;
    virtual void endLayer(double opacity) = 0;

    virtual void clip(const ShapeGeometry& shape, Rect rect) = 0;
    virtual void fill(const ShapeGeometry& shape, Rect rect, Color colour) = 0;
    // The line is centred on the outline, as the platform strokes a shape.
    virtual void stroke(const ShapeGeometry& shape, Rect rect, double lineWidth, Color colour) = 0;
    // An arc around centre, angles in radians clockwise from the positive x axis.
    virtual void strokeArc(Point centre, double radius, double startAngle, double endAngle, double lineWidth,
                           Color colour) = 0;

    // The text laid out for the frame's width and height, its first line at the frame's top.
    virtual void drawText(const TextBlock& text, Rect frame) = 0;
    // The image stretched into rect; a null, empty or undecodable image draws nothing.
    virtual void drawImage(const std::shared_ptr<const uikit::UIImage>& image, Rect rect,
                           const ImagePaint& paint) = 0;
};

} // namespace ui
