#include "ImageDecoder.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIImage.h"

#include "TestJpeg.h"
#include <png.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace uikit {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Colour = std::array<int, 3>;

constexpr Colour red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, yellow{255, 255, 0};

// Red, green, blue and yellow quarters (top left, top right, bottom left, bottom right), as RGB.
std::vector<std::uint8_t> quarteredRgb(int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const Colour& c = bottom ? (right ? yellow : blue) : (right ? green : red);
            for (int k = 0; k < 3; ++k)
                rgb[(static_cast<size_t>(y) * width + x) * 3 + k] = static_cast<std::uint8_t>(c[k]);
        }
    }
    return rgb;
}

// A JPEG as a camera stores it: the quartered picture.
Bytes quarteredJpeg(int width, int height) {
    return testing::jpegFromRgb(quarteredRgb(width, height), width, height);
}

// The same picture as a PNG.
Bytes quarteredPng(int width, int height) {
    const auto rgb = quarteredRgb(width, height);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    Bytes bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

std::uint32_t crc32(const std::uint8_t* bytes, size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put(Bytes& bytes, std::uint32_t value, size_t size, bool bigEndian) {
    for (size_t i = 0; i < size; ++i) {
        const size_t shift = 8 * (bigEndian ? size - 1 - i : i);
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// A TIFF block with one directory of (tag, type, value) entries of one value each.
Bytes tiff(bool bigEndian, const std::vector<std::array<std::uint32_t, 3>>& entries) {
    Bytes bytes = bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
    put(bytes, 42, 2, bigEndian);
    put(bytes, 8, 4, bigEndian);
    put(bytes, static_cast<std::uint32_t>(entries.size()), 2, bigEndian);
    for (const auto& [tag, type, value] : entries) {
        put(bytes, tag, 2, bigEndian);
        put(bytes, type, 2, bigEndian);
        put(bytes, 1, 4, bigEndian);
        if (type == 3) {
            put(bytes, value, 2, bigEndian);
            put(bytes, 0, 2, bigEndian);
        } else {
            put(bytes, value, 4, bigEndian);
        }
    }
    put(bytes, 0, 4, bigEndian);
    return bytes;
}

Bytes orientationTiff(std::uint32_t orientation, bool bigEndian = true) {
    return tiff(bigEndian, {{0x010F, 2, 0}, {0x0112, 3, orientation}, {0x011A, 5, 0}});
}

// The JPEG with an APP1 segment right after its start marker; length is the segment's length
// field, the real one when left out.
Bytes withApp1(const Bytes& jpeg, const Bytes& body, std::optional<std::uint32_t> length = std::nullopt) {
    Bytes bytes(jpeg.begin(), jpeg.begin() + 2);
    bytes.push_back(0xFF);
    bytes.push_back(0xE1);
    put(bytes, length.value_or(static_cast<std::uint32_t>(body.size() + 2)), 2, true);
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes.insert(bytes.end(), jpeg.begin() + 2, jpeg.end());
    return bytes;
}

// The PNG with an eXIf chunk holding the block right after its header chunk, where a writer
// puts it: before the pixels.
Bytes withExifChunk(const Bytes& png, const Bytes& block) {
    constexpr size_t headerEnd = 8 + 4 + 4 + 13 + 4;
    Bytes bytes(png.begin(), png.begin() + headerEnd);
    put(bytes, static_cast<std::uint32_t>(block.size()), 4, true);
    const size_t typeAt = bytes.size();
    bytes.insert(bytes.end(), {'e', 'X', 'I', 'f'});
    bytes.insert(bytes.end(), block.begin(), block.end());
    put(bytes, crc32(bytes.data() + typeAt, bytes.size() - typeAt), 4, true);
    bytes.insert(bytes.end(), png.begin() + headerEnd, png.end());
    return bytes;
}

Bytes exif(const Bytes& tiffBlock) {
    Bytes body{'E', 'x', 'i', 'f', 0, 0};
    body.insert(body.end(), tiffBlock.begin(), tiffBlock.end());
    return body;
}

// Draws the image at its own size, one pixel per point.
std::shared_ptr<const UIImage> redraw(const UIImage& image, CGSize size) {
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
    image.draw({{0, 0}, size});
    auto result = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return result;
}

// Corner colours of the bitmap, a few pixels in: top left, top right, bottom left, bottom right.
std::array<Colour, 4> corners(const Bitmap& bitmap) {
    const size_t in = 3, w = bitmap.width(), h = bitmap.height();
    const auto at = [&](size_t x, size_t y) {
        const auto* px = bitmap.row(y) + x * 4;
        // Snap to the nearest of 0 and 255, which keeps the JPEG's small errors out of the way.
        return Colour{px[0] > 127 ? 255 : 0, px[1] > 127 ? 255 : 0, px[2] > 127 ? 255 : 0};
    };
    return {at(in, in), at(w - 1 - in, in), at(in, h - 1 - in), at(w - 1 - in, h - 1 - in)};
}

std::string name(const Colour& c) {
    return c == red ? "red" : c == green ? "green" : c == blue ? "blue" : c == yellow ? "yellow" : "other";
}

std::string names(const std::array<Colour, 4>& c) {
    return name(c[0]) + " " + name(c[1]) + " / " + name(c[2]) + " " + name(c[3]);
}

struct Upright {
    int orientation;
    std::array<Colour, 4> corners;
};

// How each orientation shows the stored red-green / blue-yellow picture.
const Upright uprightCases[] = {
    {1, {red, green, blue, yellow}}, // as stored
    {2, {green, red, yellow, blue}}, // mirrored left to right
    {3, {yellow, blue, green, red}}, // turned half round
    {4, {blue, yellow, red, green}}, // mirrored top to bottom
    {5, {red, blue, green, yellow}}, // mirrored along the diagonal
    {6, {blue, red, yellow, green}}, // turned a quarter clockwise
    {7, {yellow, green, blue, red}}, // mirrored along the other diagonal
    {8, {green, yellow, red, blue}}, // turned a quarter anticlockwise
};

TEST(ExifOrientationTest, photosShowUprightInEitherByteOrder) {
    // A JPEG keeps its Exif in a segment, a PNG in a chunk (some writers keep the segment's
    // header there too).
    const Bytes jpeg = quarteredJpeg(64, 32), png = quarteredPng(64, 32);
    const struct {
        const char* what;
        std::function<Bytes(const Bytes&)> withOrientation;
    } formats[] = {
        {"JPEG", [&](const Bytes& tiffBlock) { return withApp1(jpeg, exif(tiffBlock)); }},
        {"PNG", [&](const Bytes& tiffBlock) { return withExifChunk(png, tiffBlock); }},
        {"PNG with an Exif header",
         [&](const Bytes& tiffBlock) { return withExifChunk(png, exif(tiffBlock)); }},
    };
    for (const auto& format : formats) {
        for (const bool bigEndian : {true, false}) {
            for (const auto& c : uprightCases) {
                const std::string what = std::string(format.what) + " orientation " +
                                         std::to_string(c.orientation) + (bigEndian ? " MM" : " II");
                const auto image = UIImage::fromData(format.withOrientation(
                    orientationTiff(static_cast<std::uint32_t>(c.orientation), bigEndian)));
                ASSERT_TRUE(image) << what;
                const CGSize upright = c.orientation >= 5 ? CGSize{32, 64} : CGSize{64, 32};
                EXPECT_EQ(image->size(), upright) << what;
                const auto drawn = redraw(*image, upright);
                ASSERT_TRUE(drawn && drawn->bitmap()) << what;
                EXPECT_EQ(names(corners(*drawn->bitmap())), names(c.corners)) << what;
            }
        }
    }
}

TEST(ExifOrientationTest, largePhotosAreDecodedSmallThenTurned) {
    // A landscape-stored portrait photo drawn as a thumbnail: the decoder's reduction must be
    // chosen for the upright size, then the small result turned.
    const Bytes photo = withApp1(quarteredJpeg(1600, 800), exif(orientationTiff(6)));
    const auto header = detail::readImageHeader(photo);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->orientation, 6);
    EXPECT_EQ(header->orientedWidth(), 800u);
    EXPECT_EQ(header->orientedHeight(), 1600u);
    // 1/8 of the stored 1600 x 800 is 200 x 100, upright 100 x 200: the smallest that covers
    // 100 x 190. Choosing the reduction for unturned sides would take 1/4.
    const auto decoded = detail::decodeImage(photo, *header, 100, 190);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 100u);
    EXPECT_EQ(decoded->height(), 200u);
    EXPECT_EQ(names(corners(*decoded)), names(uprightCases[5].corners));

    const auto image = UIImage::fromData(photo);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (CGSize{800, 1600}));
    const auto drawn = redraw(*image, {75, 150});
    ASSERT_TRUE(drawn && drawn->bitmap());
    EXPECT_EQ(names(corners(*drawn->bitmap())), names(uprightCases[5].corners));
}

TEST(ExifOrientationTest, damagedExifReadsAsUprightOrNoImage) {
    const Bytes stored = quarteredJpeg(64, 32);
    Bytes badOrder = orientationTiff(6);
    badOrder[0] = badOrder[1] = 'X';
    Bytes badMagic = orientationTiff(6);
    badMagic[3] = 43;
    Bytes farDirectory = orientationTiff(6);
    farDirectory[4] = farDirectory[5] = farDirectory[6] = farDirectory[7] = 0xFF;
    Bytes cutEntry = orientationTiff(6);
    cutEntry.resize(10 + 12 + 9); // the orientation entry ends before its value
    Bytes longCount = tiff(true, {{0x0001, 3, 6}});
    longCount[9] = 0xFF; // claims 255 entries, holds one
    const struct {
        const char* what;
        Bytes jpeg;
    } cases[] = {
        {"no Exif at all", stored},
        {"Exif header only", withApp1(stored, exif({}))},
        {"TIFF header cut short", withApp1(stored, exif({'M', 'M', 0, 42}))},
        {"unknown byte order", withApp1(stored, exif(badOrder))},
        {"wrong TIFF magic", withApp1(stored, exif(badMagic))},
        {"directory outside the segment", withApp1(stored, exif(farDirectory))},
        {"entry cut short", withApp1(stored, exif(cutEntry))},
        {"more entries claimed than held", withApp1(stored, exif(longCount))},
        {"orientation 0", withApp1(stored, exif(orientationTiff(0)))},
        {"orientation 9", withApp1(stored, exif(orientationTiff(9)))},
        {"orientation 65535", withApp1(stored, exif(orientationTiff(0xFFFF, false)))},
        {"orientation as a long", withApp1(stored, exif(tiff(true, {{0x0112, 4, 6}})))},
        {"not Exif but XMP", withApp1(stored, Bytes{'h', 't', 't', 'p', ':', '/', '/', 0, 'M', 'M'})},
        {"segment length past the end", withApp1(stored, exif(orientationTiff(6)), 0xFFFF)},
        {"segment length below its own size", withApp1(stored, exif(orientationTiff(6)), 1)},
        {"segment length cuts the directory", withApp1(stored, exif(orientationTiff(6)), 2 + 6 + 14)},
    };
    for (const auto& c : cases) {
        const auto image = UIImage::fromData(c.jpeg);
        if (!image)
            continue; // the decoder refused the file: no image is a sound answer too
        EXPECT_EQ(image->size(), (CGSize{64, 32})) << c.what;
        const auto drawn = redraw(*image, {64, 32});
        ASSERT_TRUE(drawn && drawn->bitmap()) << c.what;
        const auto found = corners(*drawn->bitmap());
        // A damaged file may draw nothing, but never turned.
        if (found != std::array<Colour, 4>{}) {
            EXPECT_EQ(names(found), names(uprightCases[0].corners)) << c.what;
        }
    }
    EXPECT_TRUE(UIImage::fromData(cases[0].jpeg)) << "the undamaged photo draws";
}

TEST(ExifOrientationTest, randomlyDamagedExifNeverCrashes) {
    const Bytes stored = quarteredJpeg(32, 16);
    const Bytes original = withApp1(stored, exif(orientationTiff(8, false)));
    const size_t segmentEnd = 4 + 2 + 6 + orientationTiff(8).size();
    std::uint32_t seed = 11;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 500; ++round) {
        Bytes damaged = original;
        for (int i = 0; i < 4; ++i)
            damaged[4 + next() % (segmentEnd - 4)] = static_cast<std::uint8_t>(next());
        if (const auto image = UIImage::fromData(damaged)) {
            const CGSize size = image->size();
            EXPECT_TRUE(size == (CGSize{32, 16}) || size == (CGSize{16, 32}));
            EXPECT_TRUE(redraw(*image, size));
        }
    }
}

} // namespace
} // namespace uikit
