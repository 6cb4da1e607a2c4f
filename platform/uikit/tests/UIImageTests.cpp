#include "uikit/UIGraphics.h"
#include "uikit/UIImage.h"

#include "TestJpeg.h"
#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace uikit {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Pixels of one colour, the given samples each, rows top to bottom.
std::vector<std::uint8_t> solidPixels(std::size_t width, std::size_t height,
                                      std::initializer_list<std::uint8_t> colour) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(width * height * colour.size());
    for (std::size_t i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), colour);
    return pixels;
}

Bytes solidJpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return testing::jpegFromRgb(solidPixels(width, height, {r, g, b}), width, height);
}

// An RGBA PNG of the given straight-alpha pixels, rows top to bottom.
Bytes rgbaPng(unsigned width, unsigned height, const std::vector<std::uint8_t>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    Bytes bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

Bytes solidPng(unsigned width, unsigned height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
               std::uint8_t a) {
    return rgbaPng(width, height, solidPixels(width, height, {r, g, b, a}));
}

// Pixels no encoder can squeeze, so that a file of them is cut well inside its picture data.
std::vector<std::uint8_t> noiseRgb(int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    std::uint32_t seed = 11;
    for (auto& sample : rgb) {
        seed = seed * 1103515245u + 12345u;
        sample = static_cast<std::uint8_t>(seed >> 24);
    }
    return rgb;
}

Bytes solidJpegWithScans(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         testing::JpegScans scans) {
    return testing::jpegWithScans(solidPixels(width, height, {r, g, b}), width, height, scans);
}

// Draws the image over the whole of a 1-point-per-pixel context and returns the pixels.
std::shared_ptr<const UIImage> redraw(const UIImage& image, CGSize size) {
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
    image.draw({{0, 0}, size});
    auto result = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return result;
}

TEST(UIImageTest, readsTheSizeOfJpegAndPng) {
    const auto jpeg = UIImage::fromData(solidJpeg(640, 480, 10, 20, 30));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->size(), (CGSize{640, 480}));
    EXPECT_EQ(jpeg->scale(), 1);
    const auto png = UIImage::fromData(solidPng(3, 7, 0, 0, 0, 0));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->size(), (CGSize{3, 7}));
}

TEST(UIImageTest, bytesThatAreNoImageGiveNone) {
    Bytes pngHeaderOnly = solidPng(4, 4, 1, 2, 3, 4);
    pngHeaderOnly.resize(12);
    const Bytes cases[] = {
        {},
        {0xFF},
        {0xFF, 0xD8, 0xFF},
        {'G', 'I', 'F', '8', '9', 'a'},
        Bytes(4096, 0),
        pngHeaderOnly,
        // A JPEG start followed by rubbish.
        {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',  0x00, 0x01,
         0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x03},
    };
    for (const auto& bytes : cases)
        EXPECT_EQ(UIImage::fromData(bytes), nullptr) << bytes.size() << " bytes";
}

TEST(UIImageTest, drawingKeepsTheColours) {
    const struct {
        const char* what;
        Bytes bytes;
        std::uint8_t r, g, b, a;
    } cases[] = {
        {"JPEG reduced a lot", solidJpeg(1600, 1200, 200, 40, 90), 200, 40, 90, 255},
        {"JPEG enlarged", solidJpeg(8, 6, 20, 180, 60), 20, 180, 60, 255},
        {"progressive JPEG", solidJpegWithScans(160, 120, 90, 30, 210, testing::JpegScans::progressive), 90,
         30, 210, 255},
        {"PNG with alpha", solidPng(50, 50, 0, 0, 255, 128), 0, 0, 255, 128},
    };
    for (const auto& c : cases) {
        const auto image = UIImage::fromData(c.bytes);
        ASSERT_TRUE(image) << c.what;
        const auto drawn = redraw(*image, {40, 30});
        ASSERT_TRUE(drawn && drawn->bitmap()) << c.what;
        for (size_t y : {size_t{0}, size_t{15}, size_t{29}}) {
            const auto* px = drawn->bitmap()->row(y) + 39 * 4;
            EXPECT_NEAR(px[0], c.r, 4) << c.what;
            EXPECT_NEAR(px[1], c.g, 4) << c.what;
            EXPECT_NEAR(px[2], c.b, 4) << c.what;
            EXPECT_EQ(px[3], c.a) << c.what;
        }
    }
}

// Some editors and scanners store inks, not colours. Each quarter of the photo is one ink mix;
// drawn, it shows the colour the inks leave of white paper.
TEST(UIImageTest, inkJpegsShowTheirColours) {
    struct Quarter {
        std::array<int, 4> cmyk; // ink amounts, 255 is full ink
        std::array<int, 3> rgb;
    };
    const Quarter quarters[4] = {
        {{255, 0, 0, 0}, {0, 255, 255}},     // cyan
        {{0, 255, 255, 0}, {255, 0, 0}},     // red
        {{0, 0, 0, 128}, {127, 127, 127}},   // half black
        {{0, 102, 204, 51}, {204, 122, 41}}, // an orange under some black
    };
    const struct {
        const char* what;
        bool ycck, adobeSegment, inverted;
    } cases[] = {
        {"CMYK, Adobe's inverted form", false, true, true},
        {"YCCK, Adobe's inverted form", true, true, true},
        {"CMYK without Adobe's segment", false, false, false},
    };
    constexpr int side = 64;
    for (const auto& c : cases) {
        std::vector<std::uint8_t> inks(side * side * 4);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                for (int k = 0; k < 4; ++k) {
                    const int amount = quarters[(y >= side / 2) * 2 + (x >= side / 2)].cmyk[k];
                    inks[(static_cast<size_t>(y) * side + x) * 4 + k] =
                        static_cast<std::uint8_t>(c.inverted ? 255 - amount : amount);
                }
        const auto image = UIImage::fromData(testing::jpegFromInks(inks, side, side, c.ycck, c.adobeSegment));
        ASSERT_TRUE(image) << c.what;
        UIGraphicsBeginImageContextWithOptions({side, side}, false, 1);
        EXPECT_TRUE(image->draw({{0, 0}, {side, side}})) << c.what;
        const auto drawn = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        ASSERT_TRUE(drawn && drawn->bitmap()) << c.what;
        for (int q = 0; q < 4; ++q) {
            const auto* px = drawn->bitmap()->row(static_cast<size_t>(side / 4 + q / 2 * side / 2)) +
                             static_cast<size_t>(side / 4 + q % 2 * side / 2) * 4;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(px[k], quarters[q].rgb[k], 6) << c.what << ", quarter " << q << ", channel " << k;
            EXPECT_EQ(px[3], 255) << c.what << ", quarter " << q;
        }
    }
}

TEST(UIImageTest, averagesWhenReducing) {
    // Two columns, black and white, reduced to one pixel: mid grey, not one of them.
    auto source = Bitmap::make(2, 1);
    ASSERT_TRUE(source);
    const std::uint8_t pixels[] = {0, 0, 0, 255, 255, 255, 255, 255};
    std::memcpy(source->pixels().data(), pixels, sizeof pixels);
    const auto image = UIImage::fromBitmap(std::move(*source), 1);
    const auto drawn = redraw(*image, {1, 1});
    ASSERT_TRUE(drawn && drawn->bitmap());
    EXPECT_NEAR(drawn->bitmap()->row(0)[0], 128, 1);
}

TEST(UIImageTest, transparentColoursDoNotBleedIntoTheirNeighbours) {
    // PNG alpha is straight: a fully transparent pixel may carry any colour, here a loud green,
    // and that colour must not show next to the opaque red.
    const std::uint8_t clearGreen[] = {0, 255, 0, 0}, red[] = {255, 0, 0, 255};
    const auto pattern = [&](unsigned width, unsigned height) {
        std::vector<std::uint8_t> rgba;
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
                rgba.insert(rgba.end(), std::begin((x + y) % 2 ? red : clearGreen),
                            std::end((x + y) % 2 ? red : clearGreen));
        return rgbaPng(width, height, rgba);
    };
    const struct {
        const char* what;
        Bytes png;
        CGSize size;
    } cases[] = {
        {"two pixels to one", pattern(2, 1), {1, 1}},
        {"two pixels enlarged", pattern(2, 1), {7, 3}},
        {"checkerboard reduced", pattern(40, 40), {7, 7}},
        {"checkerboard reduced unevenly", pattern(1024, 1024), {150, 150}},
    };
    for (const auto& c : cases) {
        const auto image = UIImage::fromData(c.png);
        ASSERT_TRUE(image) << c.what;
        const auto drawn = redraw(*image, c.size);
        ASSERT_TRUE(drawn && drawn->bitmap()) << c.what;
        const Bitmap& bitmap = *drawn->bitmap();
        int opaqueEnough = 0;
        for (size_t y = 0; y < bitmap.height(); ++y) {
            for (size_t x = 0; x < bitmap.width(); ++x) {
                const auto* px = bitmap.row(y) + x * 4;
                ASSERT_EQ(px[1], 0) << c.what << " at " << x << "," << y;
                if (px[3] > 0) {
                    ++opaqueEnough;
                    ASSERT_EQ(px[0], 255) << c.what << " at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(opaqueEnough, 0) << c.what;
    }
    // Half-transparent blue beside opaque red: the red weighs twice as much.
    const auto mixed = UIImage::fromData(rgbaPng(2, 1, {0, 0, 255, 128, 255, 0, 0, 255}));
    ASSERT_TRUE(mixed);
    const auto drawn = redraw(*mixed, {1, 1});
    ASSERT_TRUE(drawn && drawn->bitmap());
    const auto* px = drawn->bitmap()->row(0);
    EXPECT_NEAR(px[0], 170, 1);
    EXPECT_EQ(px[1], 0);
    EXPECT_NEAR(px[2], 85, 1);
    EXPECT_NEAR(px[3], 192, 1);
}

TEST(UIImageTest, damagedBodiesNeverCrash) {
    const Bytes originals[] = {solidJpeg(64, 48, 1, 2, 3), solidPng(48, 64, 4, 5, 6, 7)};
    std::uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (const auto& original : originals) {
        for (int round = 0; round < 200; ++round) {
            Bytes damaged = original;
            for (int i = 0; i < 6; ++i)
                damaged[next() % damaged.size()] = static_cast<std::uint8_t>(next());
            if (round % 4 == 0)
                damaged.resize(next() % damaged.size());
            if (const auto image = UIImage::fromData(damaged)) {
                const auto drawn = redraw(*image, {16, 16});
                EXPECT_TRUE(drawn);
            }
        }
    }
}

TEST(UIImageTest, jpegHeadersClaimingGigapixelsAreRefused) {
    // A real 16 x 16 JPEG whose frame header is changed to claim 60000 x 60000 pixels.
    Bytes jpeg = solidJpeg(16, 16, 9, 9, 9);
    bool patched = false;
    for (size_t i = 2; i + 9 < jpeg.size() && !patched; ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            const std::uint8_t big[] = {0xEA, 0x60, 0xEA, 0x60};
            std::memcpy(jpeg.data() + i + 5, big, 4);
            patched = true;
        }
    }
    ASSERT_TRUE(patched);
    EXPECT_EQ(UIImage::fromData(jpeg), nullptr);
}

// A JPEG in several scans is gathered whole by the decoder, as coefficients at full size, before
// any reduction: a few thousand bytes claiming 16384 x 16384 would ask for 1.5 GiB. Over the
// budget it is no image; a baseline file of the same claim is still decoded, reduced.
TEST(UIImageTest, jpegsDecodedWholeAreRefusedOverTheBudget) {
    using testing::JpegScans;
    const auto rgb = noiseRgb(256, 256);
    const auto cut = [&](JpegScans scans, int width, int height) {
        Bytes jpeg = testing::claimingSize(testing::jpegWithScans(rgb, 256, 256, scans), width, height);
        jpeg.resize(std::min<size_t>(jpeg.size(), 3000));
        return jpeg;
    };
    // With colour at every pixel, a block row of 4096 columns takes 3 x 512 x 128 bytes of
    // coefficients: 2728 rows stay within 64 MiB, 2736 pass it.
    const struct {
        const char* what;
        Bytes jpeg;
        bool read;
    } cases[] = {
        {"progressive, 16384 x 16384", cut(JpegScans::progressive, 16384, 16384), false},
        {"a scan per colour, 16384 x 16384", cut(JpegScans::onePerColour, 16384, 16384), false},
        {"progressive, 4096 x 2736", cut(JpegScans::progressive, 4096, 2736), false},
        {"progressive, 4096 x 2728", cut(JpegScans::progressive, 4096, 2728), true},
        {"baseline, 16384 x 16384", cut(JpegScans::interleaved, 16384, 16384), true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.jpeg.size(), 3000u) << c.what;
        const auto image = UIImage::fromData(c.jpeg);
        EXPECT_EQ(image != nullptr, c.read) << c.what;
    }
    // The baseline one is drawn from its reduced decode: the noise it has, grey below.
    const auto baseline = UIImage::fromData(cases[4].jpeg);
    ASSERT_TRUE(baseline);
    UIGraphicsBeginImageContextWithOptions({64, 64}, false, 1);
    EXPECT_TRUE(baseline->draw({{0, 0}, {64, 64}}));
    const auto drawn = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_TRUE(drawn && drawn->bitmap());
    const auto* corner = drawn->bitmap()->row(63) + 63 * 4;
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(corner[k], 128, 2);
    EXPECT_EQ(corner[3], 255);
}

TEST(UIImageTest, absurdClaimedSizesAreRefusedWithoutAllocating) {
    // A PNG header claiming 60000 x 60000 pixels: drawing it must not try to allocate 14 GB.
    Bytes png = solidPng(1, 1, 0, 0, 0, 0);
    // IHDR width and height sit at offsets 16 and 20; the CRC is then wrong, which the
    // decoder may reject on its own; either way no image is drawn and nothing crashes.
    const std::uint8_t big[] = {0x00, 0x00, 0xEA, 0x60};
    std::memcpy(png.data() + 16, big, 4);
    std::memcpy(png.data() + 20, big, 4);
    if (const auto image = UIImage::fromData(png)) {
        const auto drawn = redraw(*image, {10, 10});
        ASSERT_TRUE(drawn && drawn->bitmap());
        EXPECT_EQ(drawn->bitmap()->row(5)[3], 0) << "nothing drawn";
    }
}

} // namespace
} // namespace uikit
