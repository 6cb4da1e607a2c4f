#pragma once

#include "ui/Drawable.h"
#include "ui/Painting.h"
#include "ui/drawing/Canvas.h"
#include "ui/drawing/Text.h"

namespace ui::drawing {

// The graphics context drawables paint into: a canvas, with texts laid out by the engine.
class CanvasContext final : public GraphicsContext {
public:
    CanvasContext(Canvas& canvas, const TextEngine& engine)
        : canvas_(canvas)
        , engine_(engine) {}

    void save() override { canvas_.save(); }
    void restore() override { canvas_.restore(); }
    void setPaintMode(PaintMode mode) override { canvas_.setPaintMode(mode); }
    const PaintMode& paintMode() const override { return canvas_.paintMode(); }
    void beginLayer() override { canvas_.beginLayer(); }
    void endLayer(double opacity) override { canvas_.endLayer(opacity); }
    void clip(const ShapeGeometry& shape, Rect rect) override { canvas_.clip(shape, rect); }
    void fill(const ShapeGeometry& shape, Rect rect, Color colour) override {
        canvas_.fill(shape, rect, colour);
    }
    void stroke(const ShapeGeometry& shape, Rect rect, double lineWidth, Color colour) override {
        canvas_.stroke(shape, rect, lineWidth, colour);
    }
    void strokeArc(Point centre, double radius, double startAngle, double endAngle, double lineWidth,
                   Color colour) override {
        canvas_.strokeArc(centre, radius, startAngle, endAngle, lineWidth, colour);
    }
    void drawText(const TextBlock& text, Rect frame) override { canvas_.drawText(engine_, text, frame); }
    void drawImage(const std::shared_ptr<const uikit::UIImage>& image, Rect rect,
                   const ImagePaint& paint) override {
        canvas_.drawImage(image, rect, paint);
    }

private:
    Canvas& canvas_;
    const TextEngine& engine_;
};

// Paints a laid-out tree on a canvas in its paint mode; accentable parts switch to accentMode
// when the canvas is tinted.
inline void draw(Canvas& canvas, const TextEngine& engine, const Placed& placed,
                 const PaintMode& accentMode) {
    CanvasContext context(canvas, engine);
    paint(context, placed, accentMode);
}

} // namespace ui::drawing
