#include "ImageDecoder.h"

#include "RowResampler.h"

#include <png.h>
#include <turbojpeg.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace uikit::detail {

namespace {

constexpr std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct TurboJpegDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboJpeg = std::unique_ptr<void, TurboJpegDeleter>;

bool fitsTurboJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() <= std::numeric_limits<unsigned long>::max();
}

bool hasAdobeSegment(std::span<const std::uint8_t> jpeg) {
    constexpr std::uint8_t adobe[5] = {'A', 'd', 'o', 'b', 'e'};
    bool found = false;
    forEachJpegSegment(jpeg, [&](std::uint8_t marker, std::span<const std::uint8_t> body) {
        found = marker == 0xEE && body.size() >= sizeof adobe &&
                std::memcmp(body.data(), adobe, sizeof adobe) == 0;
        return !found;
    });
    return found;
}

// Reads a JPEG's markers up to its first scan with libjpeg itself, so that what is measured is
// what the decoder will see, damaged or odd markers included.
//
// libjpeg reports errors by a long jump. Every call that can fail runs in wholeImageBytes(), which
// sets the jump's target and holds no C++ object that would need a destructor.
class JpegFrameReader {
public:
    explicit JpegFrameReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
        info_.err = jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = fail;
        errors_.manager.output_message = ignore;
    }
    // Safe after a failed read too: a struct that was never set up holds no memory manager.
    ~JpegFrameReader() { jpeg_destroy_decompress(&info_); }
    JpegFrameReader(const JpegFrameReader&) = delete;
    JpegFrameReader& operator=(const JpegFrameReader&) = delete;

    // The bytes of DCT coefficients the decoder keeps for the whole picture: none unless its
    // colours come in several scans (a progressive file, or one that is not interleaved), and
    // then all of them, at full size whatever the reduction. Nothing when the markers are
    // malformed.
    std::optional<std::size_t> wholeImageBytes() {
        if (setjmp(errors_.jump))
            return std::nullopt;
        jpeg_create_decompress(&info_);
        jpeg_mem_src(&info_, bytes_.data(), static_cast<unsigned long>(bytes_.size()));
        if (jpeg_read_header(&info_, TRUE) != JPEG_HEADER_OK)
            return std::nullopt;
        if (!jpeg_has_multiple_scans(&info_))
            return 0;
        // As the decoder asks for them: each component's blocks, rounded up to whole units.
        const auto roundUp = [](std::size_t n, int unit) {
            const auto u = static_cast<std::size_t>(unit);
            return (n + u - 1) / u * u;
        };
        std::size_t bytes = 0;
        for (int c = 0; c < info_.num_components; ++c) {
            const jpeg_component_info& component = info_.comp_info[c];
            bytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
                     roundUp(component.height_in_blocks, component.v_samp_factor) * sizeof(JBLOCK);
        }
        return bytes;
    }

private:
    struct Errors {
        jpeg_error_mgr manager; // first, so that the decoder's pointer to it is one to this
        std::jmp_buf jump;
    };

    [[noreturn]] static void fail(j_common_ptr info) {
        std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1);
    }
    static void ignore(j_common_ptr) {}

    std::span<const std::uint8_t> bytes_;
    jpeg_decompress_struct info_{};
    Errors errors_{};
};

std::optional<ImageHeader> readJpegHeader(std::span<const std::uint8_t> bytes) {
    TurboJpeg handle(tjInitDecompress());
    if (!handle || !fitsTurboJpeg(bytes))
        return std::nullopt;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width,
                            &height, &subsampling, &colorspace) != 0)
        return std::nullopt;
    if (width <= 0 || height <= 0)
        return std::nullopt;
    // A few thousand bytes of a progressive file can claim a picture whose coefficients take
    // gigabytes; it is refused before any of that is asked for.
    JpegFrameReader frame(bytes);
    const auto wholeImage = frame.wholeImageBytes();
    if (!wholeImage || *wholeImage > maximumWholeImageBytes)
        return std::nullopt;
    JpegInks inks = JpegInks::none;
    if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK)
        inks = hasAdobeSegment(bytes) ? JpegInks::inverted : JpegInks::plain;
    return ImageHeader{ImageFormat::jpeg, static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                       readExifOrientation(bytes), inks};
}

// The orientation in a PNG's eXIf chunk, which stands before the pixel data; upright without
// one. Walks the chunk headers only, each checked against the bytes.
ExifOrientation readPngOrientation(std::span<const std::uint8_t> png) {
    std::size_t at = sizeof pngSignature;
    while (png.size() - at >= 12) {
        const std::size_t length = (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) |
                                   (std::size_t{png[at + 2]} << 8) | png[at + 3];
        const auto type = png.subspan(at + 4, 4);
        if (length > png.size() - at - 12)
            break;
        if (std::memcmp(type.data(), "IDAT", 4) == 0 || std::memcmp(type.data(), "IEND", 4) == 0)
            break;
        if (std::memcmp(type.data(), "eXIf", 4) == 0)
            return readExifBlockOrientation(png.subspan(at + 8, length));
        at += 12 + length;
    }
    return uprightOrientation;
}

// Turns inks, as the decoder hands them over (four bytes a pixel in place of RGBA), into opaque
// RGB: each colour is what its ink and the black leave of the paper's white.
void inksToRgb(Bitmap& bitmap, JpegInks inks) {
    const bool inverted = inks == JpegInks::inverted;
    auto& pixels = bitmap.pixels();
    for (std::size_t k = 0; k < pixels.size(); k += 4) {
        const unsigned black = inverted ? pixels[k + 3] : 255u - pixels[k + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            const unsigned paper = inverted ? pixels[k + c] : 255u - pixels[k + c];
            pixels[k + c] = static_cast<std::uint8_t>((paper * black + 127) / 255);
        }
        pixels[k + 3] = 255;
    }
}

// Reads a PNG from memory with libpng's row interface: palette, grey and 16-bit samples expanded
// or scaled to 8-bit RGBA, alpha left straight, opaque alpha added where there is none. A file
// that states no gamma is taken as sRGB whatever its depth, as viewers show it (libpng's
// simplified interface would take 16-bit samples as linear light and wash them out).
//
// libpng reports errors by a long jump. Every call that can fail runs in one of the small
// members below, which set the jump's target and hold no C++ object that would need a
// destructor, so the jump skips only libpng's own frames.
class PngReader {
public:
    explicit PngReader(std::span<const std::uint8_t> bytes)
        : source_{bytes.data(), bytes.size(), 0} {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignore);
        if (png_)
            info_ = png_create_info_struct(png_);
        if (info_)
            png_set_read_fn(png_, &source_, read);
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Reads the chunks before the pixels; false when they are malformed.
    bool readInfo() {
        if (!info_ || setjmp(png_jmpbuf(png_)))
            return false;
        png_set_benign_errors(png_, 1);
        png_read_info(png_, info_);
        return true;
    }

    std::size_t width() const { return png_get_image_width(png_, info_); }
    std::size_t height() const { return png_get_image_height(png_, info_); }
    bool interlaced() const { return png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE; }

    // Sets the transformations to 8-bit RGBA; false when libpng refuses them.
    bool startRgba() {
        if (setjmp(png_jmpbuf(png_)))
            return false;
        const png_byte colorType = png_get_color_type(png_, info_);
        const png_byte bitDepth = png_get_bit_depth(png_, info_);
        const bool alpha =
            (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
        png_set_expand(png_);
        if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
            png_set_gray_to_rgb(png_);
        // Also the gamma assumed for a file that states none.
        png_set_alpha_mode_fixed(png_, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
        if (bitDepth == 16)
            png_set_scale_16(png_);
        if (!alpha)
            png_set_add_alpha(png_, 0xff, PNG_FILLER_AFTER);
        passes_ = png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        return png_get_color_type(png_, info_) == PNG_COLOR_TYPE_RGBA &&
               png_get_bit_depth(png_, info_) == 8 && png_get_rowbytes(png_, info_) == width() * 4;
    }

    // Seven for an interlaced PNG, else one: how often each row comes.
    int passes() const { return passes_; }

    // Reads the next row (of the current pass) into width() RGBA pixels; false on damage.
    bool readRow(std::uint8_t* row) {
        if (setjmp(png_jmpbuf(png_)))
            return false;
        png_read_row(png_, row, nullptr);
        return true;
    }

private:
    struct Source {
        const std::uint8_t* data;
        std::size_t size;
        std::size_t offset;
    };

    [[noreturn]] static void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void ignore(png_structp, png_const_charp) {}
    static void read(png_structp png, png_bytep out, std::size_t length) {
        auto* source = static_cast<Source*>(png_get_io_ptr(png));
        if (length > source->size - source->offset)
            png_error(png, "read beyond end of data");
        std::memcpy(out, source->data + source->offset, length);
        source->offset += length;
    }

    Source source_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    int passes_ = 1;
};

bool withinPngLimits(const PngReader& reader) {
    const std::size_t width = reader.width(), height = reader.height();
    if (width == 0 || height == 0 || width > maximumSourcePixelCount / height)
        return false;
    return !reader.interlaced() || width * height <= maximumWholeImageBytes / 4;
}

std::optional<ImageHeader> readPngHeader(std::span<const std::uint8_t> bytes) {
    PngReader reader(bytes);
    if (!reader.readInfo() || !withinPngLimits(reader))
        return std::nullopt;
    return ImageHeader{ImageFormat::png, reader.width(), reader.height(), readPngOrientation(bytes)};
}

// The whole picture; only for one within the whole-image budget.
std::optional<Bitmap> decodePng(PngReader& reader) {
    if (reader.width() * reader.height() > maximumWholeImageBytes / 4)
        return std::nullopt;
    auto bitmap = Bitmap::make(reader.width(), reader.height());
    if (!bitmap || !reader.startRgba())
        return std::nullopt;
    for (int pass = 0; pass < reader.passes(); ++pass)
        for (std::size_t y = 0; y < bitmap->height(); ++y)
            if (!reader.readRow(bitmap->row(y)))
                return std::nullopt;
    return bitmap;
}

std::optional<Bitmap> decodeJpeg(std::span<const std::uint8_t> bytes, const ImageHeader& header,
                                 std::size_t minimumWidth, std::size_t minimumHeight) {
    TurboJpeg handle(tjInitDecompress());
    if (!handle || !fitsTurboJpeg(bytes))
        return std::nullopt;
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    // The wanted size is upright; the decoder works on the stored pixels.
    if (swapsSides(header.orientation))
        std::swap(minimumWidth, minimumHeight);

    // The decoder reduces by whole DCT fractions (1/8 .. 1); take the smallest result that is
    // not below the wanted size.
    int scaledWidth = width, scaledHeight = height;
    int count = 0;
    if (const tjscalingfactor* factors = tjGetScalingFactors(&count)) {
        for (int i = 0; i < count; ++i) {
            const tjscalingfactor f = factors[i];
            if (f.num > f.denom)
                continue;
            const int w = TJSCALED(width, f);
            const int h = TJSCALED(height, f);
            if (static_cast<std::size_t>(w) >= minimumWidth && static_cast<std::size_t>(h) >= minimumHeight &&
                static_cast<long long>(w) * h < static_cast<long long>(scaledWidth) * scaledHeight) {
                scaledWidth = w;
                scaledHeight = h;
            }
        }
    }
    auto bitmap = Bitmap::make(static_cast<std::size_t>(scaledWidth), static_cast<std::size_t>(scaledHeight));
    if (!bitmap)
        return std::nullopt;
    // Progressive files with absurd scan counts are refused rather than decoded for minutes.
    // Inks come four bytes a pixel, as RGBA does, and are turned into colours in place.
    const int result =
        tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()),
                      bitmap->pixels().data(), scaledWidth, 0, scaledHeight,
                      header.inks == JpegInks::none ? TJPF_RGBA : TJPF_CMYK, TJFLAG_LIMITSCANS);
    // A warning (a truncated file, say) still leaves a usable picture, as the platform shows it.
    if (result != 0 && tjGetErrorCode(handle.get()) != TJERR_WARNING)
        return std::nullopt;
    if (header.inks != JpegInks::none)
        inksToRgb(*bitmap, header.inks);
    return oriented(std::move(*bitmap), header.orientation);
}

} // namespace

std::optional<ImageHeader> readImageHeader(std::span<const std::uint8_t> bytes) {
    std::optional<ImageHeader> header;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        header = readJpegHeader(bytes);
    } else if (bytes.size() >= sizeof pngSignature &&
               std::memcmp(bytes.data(), pngSignature, sizeof pngSignature) == 0) {
        header = readPngHeader(bytes);
    }
    if (header && header->width > maximumSourcePixelCount / header->height)
        return std::nullopt;
    return header;
}

std::optional<Bitmap> decodeImage(std::span<const std::uint8_t> bytes, const ImageHeader& header,
                                  std::size_t minimumWidth, std::size_t minimumHeight) {
    switch (header.format) {
    case ImageFormat::jpeg:
        return decodeJpeg(bytes, header, minimumWidth, minimumHeight);
    case ImageFormat::png: {
        PngReader reader(bytes);
        if (!reader.readInfo() || !withinPngLimits(reader))
            return std::nullopt;
        return decodePng(reader);
    }
    }
    return std::nullopt;
}

bool drawPng(std::span<const std::uint8_t> bytes, ExifOrientation orientation, Bitmap& target, double x,
             double y, double width, double height) {
    PngReader reader(bytes);
    if (!reader.readInfo() || !withinPngLimits(reader))
        return false;
    if (reader.interlaced()) {
        auto whole = decodePng(reader);
        if (!whole)
            return false;
        drawScaled(oriented(std::move(*whole), orientation), target, x, y, width, height);
        return true;
    }
    if (!reader.startRgba())
        return false;
    RowResampler resampler(reader.width(), reader.height(), target.width(), target.height(), x, y, width,
                           height, orientation);
    std::vector<std::uint8_t> row(reader.width() * 4);
    for (std::size_t line = 0; line < reader.height(); ++line) {
        if (!reader.readRow(row.data()))
            return false;
        resampler.addRow(row.data());
    }
    resampler.drawInto(target);
    return true;
}

} // namespace uikit::detail
