#include "ImageDecoder.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIImage.h"

#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace uikit {
namespace {

using Bytes = std::vector<std::uint8_t>;

// How a test PNG is stored: libpng's colour type and bit depth, interlacing and chunks.
struct PngKind {
    const char* what;
    int colorType;
    int bitDepth;
    bool interlaced = false;
    bool transparency = false; // a tRNS chunk (palette alphas, or one transparent grey or colour)
    double gamma = 0;          // a gAMA chunk when not 0
    int orientation = 0;       // an eXIf chunk with this orientation when not 0
};

// A big-endian TIFF block with one Orientation entry.
Bytes orientationBlock(int orientation) {
    return {'M',  'M',  0, 42, 0, 0, 0, 8, 0, 1,
            0x01, 0x12, 0, 3,  0, 0, 0, 1, 0, static_cast<std::uint8_t>(orientation),
            0,    0,    0, 0,  0, 0};
}

int channels(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

std::uint32_t noise(std::size_t x, std::size_t y, int c) {
    std::uint32_t v =
        static_cast<std::uint32_t>(x * 73856093u ^ y * 19349663u ^ static_cast<unsigned>(c) * 83492791u);
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    return v ^ (v >> 15);
}

void appendTo(png_structp png, png_bytep bytes, std::size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}
void flushNothing(png_structp) {}

// No C++ object with a destructor lives in this frame: libpng's errors jump back into it.
bool writePng(png_structp png, png_infop info, const PngKind& kind, png_uint_32 width, png_uint_32 height,
              const std::function<void(std::size_t, png_bytep)>& fillRow, png_bytep row,
              const Bytes& exifBlock, Bytes* out) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, appendTo, flushNothing);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, width, height, kind.bitDepth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[256];
        png_byte alphas[256];
        for (int i = 0; i < 256; ++i) {
            palette[i] = {static_cast<png_byte>(noise(i, 1, 0)), static_cast<png_byte>(noise(i, 1, 1)),
                          static_cast<png_byte>(noise(i, 1, 2))};
            // Every third entry fully transparent with a loud colour, others partly.
            alphas[i] = i % 3 == 0 ? 0 : static_cast<png_byte>(noise(i, 1, 3));
        }
        png_set_PLTE(png, info, palette, 1 << kind.bitDepth);
        if (kind.transparency)
            png_set_tRNS(png, info, alphas, 1 << kind.bitDepth, nullptr);
    } else if (kind.transparency) {
        png_color_16 transparent{};
        transparent.gray = transparent.red = transparent.green = transparent.blue = 0;
        png_set_tRNS(png, info, nullptr, 0, &transparent);
    }
    if (kind.gamma > 0)
        png_set_gAMA(png, info, kind.gamma);
    if (!exifBlock.empty())
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(exifBlock.size()),
                       const_cast<png_bytep>(exifBlock.data()));
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            fillRow(y, row);
            png_write_row(png, row);
        }
    }
    png_write_end(png, info);
    return true;
}

enum class Content { noise, flat, level116 };

// A 16-bit sample as libpng scales it to 8 bits.
png_byte scaledTo8Bits(std::uint32_t sample) {
    int value = static_cast<int>((sample >> 8) & 0xFF);
    value += ((static_cast<int>(sample & 0xFF) - value + 128) * 65535) >> 24;
    return static_cast<png_byte>(value);
}

// A PNG of that kind filled with noise; a quarter of the pixels have the zero sample, which is
// the transparent one where the kind has tRNS, and pixels with an alpha channel are transparent
// with a loud colour just as often. A flat one has every sample at its largest value; level116
// has every sample at 116 (0x7474 in 16 bits). The 8-bit twin of a 16-bit kind is stored with 8
// bits, each sample scaled down from the 16-bit one.
Bytes makePng(const PngKind& storedKind, std::size_t width, std::size_t height,
              Content content = Content::noise, bool eightBitTwin = false) {
    const bool twin = eightBitTwin && storedKind.bitDepth == 16;
    PngKind kind = storedKind;
    if (twin)
        kind.bitDepth = 8;
    const int n = channels(kind.colorType);
    const std::size_t rowBytes = (width * static_cast<std::size_t>(n * kind.bitDepth) + 7) / 8;
    const auto fill = [&](std::size_t y, png_bytep row) {
        std::memset(row, 0, rowBytes);
        if (content != Content::noise) {
            std::memset(row, content == Content::flat ? 0xFF : 0x74, rowBytes);
            return;
        }
        for (std::size_t x = 0; x < width; ++x) {
            const bool zero = noise(x, y, 9) % 4 == 0;
            for (int c = 0; c < n; ++c) {
                std::uint32_t v = zero && (n < 2 || c == n - 1 || n == 3) ? 0 : noise(x, y, c);
                if (zero && (n == 2 || n == 4) && c < n - 1)
                    v = c == 1 ? 0xFFFFFFFFu : 0; // loud colour under zero alpha
                const std::size_t sample = x * static_cast<std::size_t>(n) + static_cast<std::size_t>(c);
                if (twin) {
                    row[sample] = scaledTo8Bits(v & 0xFFFF);
                } else if (kind.bitDepth == 16) {
                    row[sample * 2] = static_cast<png_byte>(v >> 8);
                    row[sample * 2 + 1] = static_cast<png_byte>(v);
                } else if (kind.bitDepth == 8) {
                    row[sample] = static_cast<png_byte>(v);
                } else {
                    const std::size_t bit = sample * static_cast<std::size_t>(kind.bitDepth);
                    const unsigned mask = (1u << kind.bitDepth) - 1;
                    row[bit / 8] |= static_cast<png_byte>((v & mask) << (8 - kind.bitDepth - bit % 8));
                }
            }
        }
    };
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Bytes row(rowBytes), out;
    const Bytes exifBlock = kind.orientation > 0 ? orientationBlock(kind.orientation) : Bytes{};
    const bool written =
        info && writePng(png, info, kind, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                         fill, row.data(), exifBlock, &out);
    png_destroy_write_struct(&png, &info);
    return written ? out : Bytes{};
}

// What the decoder did before it read rows one by one: libpng's simplified interface decodes
// the whole picture to 8-bit RGBA, which is then redrawn.
std::optional<Bitmap> fullDecode(const Bytes& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    auto bitmap = Bitmap::make(image.width, image.height);
    if (!bitmap || !png_image_finish_read(&image, nullptr, bitmap->pixels().data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return bitmap;
}

struct Drawing {
    std::size_t width, height; // of the context, at scale 1
    CGRect rect;
};

// The context's pixels after drawing the image of the bytes into the rectangle; a context
// starts transparent, so an image that cannot be decoded leaves all zeros. Whether the image said
// it was drawn goes to *reported.
Bytes drawnThroughUIImage(const Bytes& bytes, const Drawing& d, bool* reported = nullptr) {
    const auto image = UIImage::fromData(bytes);
    if (!image)
        return {};
    UIGraphicsBeginImageContextWithOptions({double(d.width), double(d.height)}, false, 1);
    const bool wasDrawn = image->draw(d.rect);
    if (reported)
        *reported = wasDrawn;
    const auto drawn = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return drawn && drawn->bitmap() ? drawn->bitmap()->pixels() : Bytes{};
}

Bytes drawnFromFullDecode(const Bytes& bytes, const Drawing& d, detail::ExifOrientation orientation = 1) {
    auto target = Bitmap::make(d.width, d.height);
    if (auto decoded = fullDecode(bytes))
        drawScaled(detail::oriented(std::move(*decoded), orientation), *target, d.rect.origin.x,
                   d.rect.origin.y, d.rect.size.width, d.rect.size.height);
    return target->pixels();
}

const PngKind kinds[] = {
    {"palette", PNG_COLOR_TYPE_PALETTE, 8},
    {"palette with alphas", PNG_COLOR_TYPE_PALETTE, 8, false, true},
    {"4-bit palette with alphas", PNG_COLOR_TYPE_PALETTE, 4, false, true},
    {"grey", PNG_COLOR_TYPE_GRAY, 8},
    {"2-bit grey", PNG_COLOR_TYPE_GRAY, 2},
    {"grey with a transparent level", PNG_COLOR_TYPE_GRAY, 8, false, true},
    {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
    {"16-bit grey", PNG_COLOR_TYPE_GRAY, 16},
    {"16-bit grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
    {"RGB", PNG_COLOR_TYPE_RGB, 8},
    {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
    {"16-bit RGB", PNG_COLOR_TYPE_RGB, 16},
    {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8},
    {"16-bit RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 16},
    {"RGBA with linear gamma", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 1.0},
    {"grey with gamma 1.8", PNG_COLOR_TYPE_GRAY, 8, false, false, 1 / 1.8},
    {"interlaced RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
    {"interlaced 16-bit grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true},
};

TEST(PngDrawingTest, drawsEveryKindOfPngAsItsFullDecodeDoes) {
    const struct {
        std::size_t width, height;
        Drawing drawing;
    } cases[] = {
        {1, 1, {3, 3, {{0, 0}, {3, 3}}}},
        {5, 3, {40, 24, {{0, 0}, {40, 24}}}},         // enlarged
        {300, 200, {150, 100, {{0, 0}, {150, 100}}}}, // halved
        {997, 61, {150, 10, {{0, 0}, {150, 9.18}}}},  // reduced unevenly, a partial last row
        {61, 997, {10, 150, {{0, 0}, {9.18, 150}}}},
        {400, 300, {60, 60, {{-7.5, 12.25}, {90, 30}}}}, // distorted and clipped
        {30, 700, {200, 20, {{0, 0}, {200, 20}}}},       // narrowed but widened
    };
    for (const auto& kind : kinds) {
        for (const auto& c : cases) {
            const auto png = makePng(kind, c.width, c.height);
            ASSERT_FALSE(png.empty()) << kind.what;
            // An interlaced PNG must show the same picture as the one stored without
            // interlacing (libpng's simplified reader gets interlaced 16-bit grey and alpha
            // wrong, so its decode of the interlaced file is no reference). A 16-bit one shows
            // as its 8-bit twin: without a gamma chunk both are sRGB (the simplified reader
            // would take 16-bit samples as linear light).
            PngKind plain = kind;
            plain.interlaced = false;
            const auto expected =
                drawnFromFullDecode(makePng(plain, c.width, c.height, Content::noise, true), c.drawing);
            const auto drawn = drawnThroughUIImage(png, c.drawing);
            ASSERT_EQ(drawn.size(), expected.size()) << kind.what << " " << c.width << "x" << c.height;
            EXPECT_TRUE(drawn == expected) << kind.what << " " << c.width << "x" << c.height;
        }
    }
}

TEST(PngDrawingTest, damagedPngsDrawAsTheirFullDecodeDoes) {
    // A PNG damaged in its pixels fails halfway through its rows: then nothing may be drawn,
    // exactly as when the whole decode failed; a damage libpng accepts draws the same picture.
    const PngKind kind{"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8};
    const auto original = makePng(kind, 120, 90);
    const Drawing drawing{60, 45, {{0, 0}, {60, 45}}};
    std::uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int failed = 0;
    for (int round = 0; round < 150; ++round) {
        auto damaged = original;
        // Past the header, so the image is made and the damage is met while drawing.
        for (int i = 0; i < 3; ++i)
            damaged[60 + next() % (damaged.size() - 60)] = static_cast<std::uint8_t>(next());
        if (round % 3 == 0)
            damaged.resize(60 + next() % (damaged.size() - 60));
        const auto expected = drawnFromFullDecode(damaged, drawing);
        bool reported = false;
        const auto drawn = drawnThroughUIImage(damaged, drawing, &reported);
        if (drawn.empty())
            continue; // the header itself no longer reads
        ASSERT_TRUE(drawn == expected) << "round " << round;
        const bool decodes = fullDecode(damaged).has_value();
        EXPECT_EQ(reported, decodes) << "round " << round << ": drawing reports whether it drew";
        failed += !decodes;
    }
    EXPECT_GT(failed, 0) << "some damage must make the decode fail";
}

TEST(PngDrawingTest, sixteenBitSamplesWithoutAGammaChunkAreSrgbAsEightBitOnesAre) {
    const PngKind kinds16[] = {
        {"8-bit grey", PNG_COLOR_TYPE_GRAY, 8},
        {"16-bit grey", PNG_COLOR_TYPE_GRAY, 16},
        {"16-bit RGB", PNG_COLOR_TYPE_RGB, 16},
        {"interlaced 16-bit RGB", PNG_COLOR_TYPE_RGB, 16, true},
    };
    const Drawing drawing{4, 4, {{0, 0}, {4, 4}}};
    for (const auto& kind : kinds16) {
        const auto drawn = drawnThroughUIImage(makePng(kind, 8, 8, Content::level116), drawing);
        ASSERT_EQ(drawn.size(), 4u * 4 * 4) << kind.what;
        EXPECT_EQ(drawn[0], 116) << kind.what;
        EXPECT_EQ(drawn[1], 116) << kind.what;
        EXPECT_EQ(drawn[2], 116) << kind.what;
        EXPECT_EQ(drawn[3], 255) << kind.what;
    }
}

TEST(PngDrawingTest, exifOrientationTurnsThePngAsItsUprightFullDecodeDraws) {
    // Row by row and interlaced, reduced, enlarged, distorted and clipped: every orientation
    // draws what the upright full decode draws, within a rounding step.
    const PngKind stored[] = {
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"interlaced RGB", PNG_COLOR_TYPE_RGB, 8, true},
    };
    const struct {
        std::size_t width, height;
        Drawing drawing; // of the upright picture
    } cases[] = {
        {300, 200, {150, 100, {{0, 0}, {150, 100}}}},
        {7, 5, {30, 42, {{0, 0}, {30, 42}}}},
        {400, 300, {60, 60, {{-7.5, 12.25}, {90, 30}}}},
    };
    for (const auto& base : stored) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            PngKind kind = base;
            kind.orientation = orientation;
            PngKind plain = base;
            plain.interlaced = false;
            for (const auto& c : cases) {
                const std::string what = std::string(kind.what) + ", orientation " +
                                         std::to_string(orientation) + ", " + std::to_string(c.width) + "x" +
                                         std::to_string(c.height);
                const auto png = makePng(kind, c.width, c.height);
                const auto image = UIImage::fromData(png);
                ASSERT_TRUE(image) << what;
                const bool swapped = orientation >= 5;
                EXPECT_EQ(image->size(), (CGSize{double(swapped ? c.height : c.width),
                                                 double(swapped ? c.width : c.height)}))
                    << what;
                const auto expected =
                    drawnFromFullDecode(makePng(plain, c.width, c.height), c.drawing, orientation);
                const auto drawn = drawnThroughUIImage(png, c.drawing);
                ASSERT_EQ(drawn.size(), expected.size()) << what;
                int worst = 0;
                for (std::size_t k = 0; k < drawn.size(); ++k)
                    worst = std::max(worst, std::abs(int{drawn[k]} - int{expected[k]}));
                EXPECT_LE(worst, 1) << what;
            }
        }
    }
}

TEST(PngDrawingTest, interlacedPngsAreDecodedWholeOnlyWithinTheirBudget) {
    // 4096 x 4096 RGBA is exactly the budget; one row more is over it. A PNG that is not
    // interlaced is read a row at a time, so the same size is drawn.
    static_assert(std::size_t{4096} * 4096 * 4 == detail::maximumWholeImageBytes);
    const PngKind interlaced{"interlaced grey", PNG_COLOR_TYPE_GRAY, 8, true};
    const PngKind progressive{"grey", PNG_COLOR_TYPE_GRAY, 8};
    const struct {
        const PngKind& kind;
        std::size_t width, height;
        bool drawn;
    } cases[] = {
        {interlaced, 4096, 4096, true},
        {interlaced, 4096, 4097, false},
        {interlaced, 64, 64, true},
        {progressive, 4096, 4097, true},
    };
    for (const auto& c : cases) {
        const auto png = makePng(c.kind, c.width, c.height, Content::flat);
        ASSERT_FALSE(png.empty());
        const auto image = UIImage::fromData(png);
        EXPECT_EQ(image != nullptr, c.drawn) << c.kind.what << " " << c.width << "x" << c.height;
        if (!image)
            continue;
        const Drawing drawing{16, 16, {{0, 0}, {16, 16}}};
        const auto drawn = drawnThroughUIImage(png, drawing);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn[3], 255) << c.kind.what << ": drawn, opaque";
    }
}

} // namespace
} // namespace uikit
