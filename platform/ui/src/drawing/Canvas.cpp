#include "ui/drawing/Canvas.h"

#include "PangoText.h"
#include "foundation/Files.h"
#include "ui/drawing/Resources.h"
#include "uikit/UIGraphics.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <numbers>

namespace ui::drawing {

using uikit::CGRect;

namespace {

// Cairo's own limit on an image surface's side.
constexpr double largestSide = 32767;

bool usable(const CGRect& rect) {
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height) && rect.size.width > 0 && rect.size.height > 0;
}

void roundedPath(cairo_t* cr, const CGRect& r, double radius) {
    radius = std::clamp(radius, 0.0, std::min(r.size.width, r.size.height) / 2);
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    constexpr double quarter = std::numbers::pi / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -quarter, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, quarter);
    cairo_arc(cr, x + radius, y + h - radius, radius, quarter, 2 * quarter);
    cairo_arc(cr, x + radius, y + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

void shapePath(cairo_t* cr, const ShapeGeometry& shape, const CGRect& r) {
    cairo_new_path(cr);
    const double cx = r.origin.x + r.size.width / 2, cy = r.origin.y + r.size.height / 2;
    switch (shape.kind) {
    case ShapeKind::rectangle:
        cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        break;
    case ShapeKind::roundedRectangle:
        roundedPath(cr, r, shape.cornerRadius);
        break;
    case ShapeKind::capsule:
        roundedPath(cr, r, std::min(r.size.width, r.size.height) / 2);
        break;
    case ShapeKind::circle:
        cairo_arc(cr, cx, cy, std::min(r.size.width, r.size.height) / 2, 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
        break;
    case ShapeKind::ellipse:
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, r.size.width / 2, r.size.height / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
        cairo_restore(cr);
        break;
    }
}

void setSource(cairo_t* cr, Color colour) {
    const auto c = colour.components();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

// Straight channel values by alpha and premultiplied value, rounded as pixel() rounds; worked
// out once, since pictures are read back a row at a time.
using Unpremultiplied = std::array<std::array<std::uint8_t, 256>, 256>;
const Unpremultiplied& unpremultiplied() {
    static const Unpremultiplied table = [] {
        Unpremultiplied t{};
        for (std::uint32_t a = 1; a < 256; ++a)
            for (std::uint32_t v = 0; v < 256; ++v)
                t[a][v] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
        return t;
    }();
    return table;
}

// A row of premultiplied ARGB words turned into straight-alpha RGBA bytes.
void straightRow(const std::uint32_t* in, std::size_t width, std::uint8_t* out) {
    const Unpremultiplied& table = unpremultiplied();
    for (std::size_t x = 0; x < width; ++x, out += 4) {
        const std::uint32_t value = in[x];
        const auto& straight = table[value >> 24];
        out[0] = straight[(value >> 16) & 0xff];
        out[1] = straight[(value >> 8) & 0xff];
        out[2] = straight[value & 0xff];
        out[3] = static_cast<std::uint8_t>(value >> 24);
    }
}

// libpng reports a failure by jumping back to the setjmp in encodePng, silently.
[[noreturn]] void pngFailed(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

void appendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    try {
        bytes->insert(bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

// The surface's pixels as a PNG file, a row at a time. Pictures of flat colours and text
// compress well without row filters, and zlib's fast levels encode them several times as fast
// as the default settings for a few per cent more bytes (libpng's own "fast" choice). Nothing
// with a destructor is made between setjmp and the calls that may jump back to it.
bool encodePng(cairo_surface_t* surface, std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& row) {
    const auto width = static_cast<png_uint_32>(cairo_image_surface_get_width(surface));
    const auto height = static_cast<png_uint_32>(cairo_image_surface_get_height(surface));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    if (!data || width == 0 || height == 0)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, appendPng, nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < height; ++y) {
        straightRow(reinterpret_cast<const std::uint32_t*>(data + y * stride), width, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

cairo_surface_t* surfaceFrom(const uikit::Bitmap& bitmap, PixelTurn turn) {
    const int width = static_cast<int>(bitmap.width()), height = static_cast<int>(bitmap.height());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return surface;
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = bitmap.row(static_cast<std::size_t>(y));
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x, in += 4) {
            std::uint32_t a = in[3];
            if (turn == PixelTurn::asIs) {
                // In integers: v * a / 255 is never halfway between two, so this rounds as
                // lround does.
                auto pre = [a](std::uint32_t v) { return (v * a + 127) / 255; };
                out[x] = (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
                continue;
            }
            double r = in[0], g = in[1], b = in[2];
            if (turn == PixelTurn::grey)
                r = g = b = luminance(r, g, b);
            if (turn == PixelTurn::luminanceAsAlpha) {
                a = static_cast<std::uint32_t>(std::lround(luminance(r, g, b) * a / 255.0));
                r = g = b = 255;
            }
            auto pre = [a](double v) { return static_cast<std::uint32_t>(std::lround(v * a / 255.0)); };
            out[x] = (a << 24) | (pre(r) << 16) | (pre(g) << 8) | pre(b);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

struct Canvas::Impl {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    ~Impl() {
        if (cr)
            cairo_destroy(cr);
        if (surface)
            cairo_surface_destroy(surface);
    }
};

std::unique_ptr<Canvas> Canvas::make(uikit::CGSize points, double scale) {
    const double width = std::ceil(points.width * scale), height = std::ceil(points.height * scale);
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(scale) || scale <= 0 || width < 1 ||
        height < 1 || width > largestSide || height > largestSide ||
        width * height > static_cast<double>(uikit::Bitmap::maximumPixelCount))
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    impl->cr = cairo_create(impl->surface);
    if (cairo_status(impl->cr) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_scale(impl->cr, scale, scale);
    return std::unique_ptr<Canvas>(new Canvas(points, scale, std::move(impl)));
}

Canvas::Canvas(uikit::CGSize size, double scale, std::unique_ptr<Impl> impl)
    : size_(size)
    , scale_(scale)
    , impl_(std::move(impl)) {}

Canvas::~Canvas() = default;

std::size_t Canvas::pixelWidth() const {
    return static_cast<std::size_t>(cairo_image_surface_get_width(impl_->surface));
}

std::size_t Canvas::pixelHeight() const {
    return static_cast<std::size_t>(cairo_image_surface_get_height(impl_->surface));
}

void Canvas::save() {
    cairo_save(impl_->cr);
    savedModes_.push_back(mode_);
}

void Canvas::restore() {
    if (savedModes_.empty())
        return;
    cairo_restore(impl_->cr);
    mode_ = savedModes_.back();
    savedModes_.pop_back();
}

void Canvas::setPaintMode(PaintMode mode) {
    mode_ = mode;
}

void Canvas::beginLayer() {
    save();
    cairo_push_group(impl_->cr);
}

void Canvas::endLayer(double opacity) {
    if (savedModes_.empty())
        return;
    cairo_pop_group_to_source(impl_->cr);
    cairo_paint_with_alpha(impl_->cr, std::clamp(std::isfinite(opacity) ? opacity : 1.0, 0.0, 1.0));
    restore();
}

void Canvas::clip(const ShapeGeometry& shape, CGRect rect) {
    if (!usable(rect)) {
        // Clipping to nothing leaves nothing visible.
        cairo_new_path(impl_->cr);
        cairo_rectangle(impl_->cr, 0, 0, 0, 0);
        cairo_clip(impl_->cr);
        return;
    }
    shapePath(impl_->cr, shape, rect);
    cairo_clip(impl_->cr);
}

void Canvas::fill(const ShapeGeometry& shape, CGRect rect, Color colour) {
    if (!usable(rect))
        return;
    shapePath(impl_->cr, shape, rect);
    setSource(impl_->cr, mode_.apply(colour));
    cairo_fill(impl_->cr);
}

void Canvas::stroke(const ShapeGeometry& shape, CGRect rect, double lineWidth, Color colour) {
    if (!usable(rect) || !std::isfinite(lineWidth) || lineWidth <= 0)
        return;
    shapePath(impl_->cr, shape, rect);
    cairo_set_line_width(impl_->cr, lineWidth);
    cairo_set_line_cap(impl_->cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(impl_->cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(impl_->cr, 10);
    setSource(impl_->cr, mode_.apply(colour));
    cairo_stroke(impl_->cr);
}

void Canvas::strokeArc(uikit::CGPoint centre, double radius, double startAngle, double endAngle,
                       double lineWidth, Color colour) {
    for (double v : {centre.x, centre.y, radius, startAngle, endAngle, lineWidth})
        if (!std::isfinite(v))
            return;
    if (radius <= 0 || lineWidth <= 0)
        return;
    cairo_new_path(impl_->cr);
    cairo_arc(impl_->cr, centre.x, centre.y, radius, startAngle, endAngle);
    cairo_set_line_width(impl_->cr, lineWidth);
    cairo_set_line_cap(impl_->cr, CAIRO_LINE_CAP_ROUND);
    setSource(impl_->cr, mode_.apply(colour));
    cairo_stroke(impl_->cr);
}

void Canvas::drawText(const TextEngine& engine, const TextBlock& text, CGRect frame) {
    if (!usable(frame))
        return;
    // The layout is made in the measuring context, not one set up for this canvas's scale: pango
    // lays a text out differently under a scaled context (more lines fit a height), and the
    // text must be drawn exactly as it was measured. Unhinted metrics keep it sharp at any scale.
    // A little slack, so that rounding to pango units never wraps or drops a line the
    // measurement kept.
    constexpr double slack = 1.0 / 64;
    cairo_move_to(impl_->cr, frame.origin.x, frame.origin.y);
    engine.impl().show(impl_->cr, text, frame.size.width + slack, frame.size.height + slack, mode_);
}

void Canvas::drawImage(const std::shared_ptr<const uikit::UIImage>& image, CGRect rect,
                       const ImagePaint& paint) {
    if (!usable(rect) || !image || image->isEmpty())
        return;
    // Decode at the pixels the rectangle covers, but never at many more pixels than the canvas
    // has: a photo scaled to fill far outside the canvas is mostly clipped anyway.
    double pixelWidth = std::ceil(rect.size.width * scale_),
           pixelHeight = std::ceil(rect.size.height * scale_);
    const double budget = 4.0 * static_cast<double>(this->pixelWidth() * this->pixelHeight());
    if (pixelWidth * pixelHeight > budget) {
        const double shrink = std::sqrt(budget / (pixelWidth * pixelHeight));
        pixelWidth = std::max(1.0, std::floor(pixelWidth * shrink));
        pixelHeight = std::max(1.0, std::floor(pixelHeight * shrink));
    }
    const auto decoded = decodedPicture(image, pixelWidth, pixelHeight);
    if (!decoded)
        return;

    // A template is its shape filled with one colour. A tinted picture keeps only its light:
    // the tint shows as strongly as the picture is bright, so dark backgrounds fall away.
    std::optional<Color> maskColour;
    PixelTurn turn = PixelTurn::asIs;
    if (paint.templateColor) {
        maskColour = mode_.apply(*paint.templateColor);
    } else if (mode_.kind == PaintMode::Kind::tinted && !paint.keepsColorsWhenTinted) {
        maskColour = mode_.tint;
        turn = PixelTurn::luminanceAsAlpha;
    } else if (mode_.kind == PaintMode::Kind::grey) {
        turn = PixelTurn::grey;
    }

    cairo_surface_t* surface = surfaceFrom(*decoded->bitmap(), turn);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = impl_->cr;
        cairo_save(cr);
        cairo_translate(cr, rect.origin.x, rect.origin.y);
        cairo_scale(cr, rect.size.width / pixelWidth, rect.size.height / pixelHeight);
        if (maskColour) {
            setSource(cr, *maskColour);
            cairo_mask_surface(cr, surface, 0, 0);
        } else {
            cairo_set_source_surface(cr, surface, 0, 0);
            cairo_paint(cr);
        }
        cairo_restore(cr);
    }
    cairo_surface_destroy(surface);
}

void Canvas::drawCanvas(const Canvas& other, CGRect rect) {
    if (!usable(rect))
        return;
    cairo_surface_flush(other.impl_->surface);
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_translate(cr, rect.origin.x, rect.origin.y);
    cairo_scale(cr, rect.size.width / static_cast<double>(other.pixelWidth()),
                rect.size.height / static_cast<double>(other.pixelHeight()));
    cairo_set_source_surface(cr, other.impl_->surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

Color Canvas::pixel(std::size_t x, std::size_t y) const {
    constexpr Color transparent{0, 0, 0, 0};
    if (x >= pixelWidth() || y >= pixelHeight())
        return transparent;
    cairo_surface_flush(impl_->surface);
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(impl_->surface));
    const std::uint32_t value = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
    const double a = (value >> 24) / 255.0;
    if (a == 0)
        return transparent;
    auto straight = [a](std::uint32_t v) { return std::min(1.0, (v & 0xff) / 255.0 / a); };
    return {straight(value >> 16), straight(value >> 8), straight(value), a};
}

uikit::Bitmap Canvas::bitmap() const {
    // One flush, then the rows read straight from the surface.
    cairo_surface_flush(impl_->surface);
    auto result = uikit::Bitmap::make(pixelWidth(), pixelHeight());
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(impl_->surface));
    for (std::size_t y = 0; y < result->height(); ++y)
        straightRow(reinterpret_cast<const std::uint32_t*>(data + y * stride), result->width(),
                    result->row(y));
    return std::move(*result);
}

std::vector<std::uint8_t> Canvas::png() const {
    cairo_surface_flush(impl_->surface);
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> row(pixelWidth() * 4);
    // A picture of flat colours compresses to about a tenth of its pixels.
    bytes.reserve(row.size() * pixelHeight() / 8);
    if (!encodePng(impl_->surface, bytes, row))
        bytes.clear();
    return bytes;
}

std::optional<std::string> Canvas::writePng(const std::filesystem::path& path) const {
    // Encoded first, then written whole: a failed write leaves the old file or none, never a
    // truncated picture.
    const auto bytes = png();
    if (bytes.empty())
        return path.string() + ": the picture could not be encoded";
    if (const auto error = foundation::writeFileAtomically(path, bytes))
        return error->description();
    return std::nullopt;
}

} // namespace ui::drawing
