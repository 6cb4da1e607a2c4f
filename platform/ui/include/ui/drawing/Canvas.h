#pragma once

#include "ui/Color.h"
#include "ui/Painting.h"
#include "ui/drawing/Text.h"
#include "uikit/Bitmap.h"
#include "uikit/Geometry.h"
#include "uikit/UIImage.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui::drawing {

// A picture in points drawn with cairo at a pixel scale. Drawing calls take rectangles in
// points, measured from the top-left corner. State (clip, paint mode) is saved and restored in
// pairs; a layer collects what is drawn until it ends, then lays it down at an opacity.
class Canvas {
public:
    // A transparent canvas, or null when the pixel size is zero, not finite or larger than a
    // bitmap may be.
    static std::unique_ptr<Canvas> make(uikit::CGSize points, double scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    uikit::CGSize size() const { return size_; }
    double scale() const { return scale_; }
    std::size_t pixelWidth() const;
    std::size_t pixelHeight() const;

    void save();
    void restore();
    void setPaintMode(PaintMode mode);
    const PaintMode& paintMode() const { return mode_; }

    void beginLayer();
    void endLayer(double opacity);

    void clip(const ShapeGeometry& shape, uikit::CGRect rect);
    void fill(const ShapeGeometry& shape, uikit::CGRect rect, Color colour);
    // The line is centred on the outline, as the platform strokes a shape.
    void stroke(const ShapeGeometry& shape, uikit::CGRect rect, double lineWidth, Color colour);
    // An arc around centre, angles in radians clockwise from the positive x axis.
    void strokeArc(uikit::CGPoint centre, double radius, double startAngle, double endAngle, double lineWidth,
                   Color colour);

    // The text laid out for the frame's width and height, its first line at the frame's top.
    void drawText(const TextEngine& engine, const TextBlock& text, uikit::CGRect frame);
    // The image stretched into rect; a null, empty or undecodable image draws nothing.
    void drawImage(const std::shared_ptr<const uikit::UIImage>& image, uikit::CGRect rect,
                   const ImagePaint& paint = {});
    // Another canvas's picture stretched into rect (contact sheets).
    void drawCanvas(const Canvas& other, uikit::CGRect rect);

    // A pixel with straight alpha, or transparent black outside the canvas.
    Color pixel(std::size_t x, std::size_t y) const;
    // The picture as straight-alpha RGBA.
    uikit::Bitmap bitmap() const;
    // The picture encoded as PNG; empty when encoding failed.
    std::vector<std::uint8_t> png() const;
    // The picture written to a PNG file, atomically (the folder is made when missing); the reason
    // when it could not be.
    std::optional<std::string> writePng(const std::filesystem::path& path) const;

    struct Impl;

private:
    Canvas(uikit::CGSize size, double scale, std::unique_ptr<Impl> impl);

    uikit::CGSize size_;
    double scale_;
    PaintMode mode_;
    std::vector<PaintMode> savedModes_;
    std::unique_ptr<Impl> impl_;
};

} // namespace ui::drawing
