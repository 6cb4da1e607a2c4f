/*
 * Finds a photo's Exif orientation and turns its pixels upright. forEachJpegSegment walks a JPEG's
 * marker segments with every length checked against the bytes. readExifOrientation uses it to find
 * the first APP1 segment that starts with the Exif header and passes its TIFF block to
 * readTiffOrientation; readExifBlockOrientation does the same for a PNG's block. TiffReader checks
 * each integer read against the block, so damaged data ends in the upright default. oriented then
 * copies each pixel from its stored position into a new bitmap of the upright size.
 */
#include "ExifOrientation.h"

#include <cstring>
#include <functional>
#include <optional>
#include <utility>

namespace uikit::detail {

namespace {

constexpr std::uint8_t exifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint16_t orientationTag = 0x0112;
constexpr std::uint16_t shortType = 3;

// Reads integers of a TIFF block in its byte order; every read is checked against the block.
class TiffReader {
public:
    TiffReader(std::span<const std::uint8_t> block, bool bigEndian)
        : block_(block)
        , bigEndian_(bigEndian) {}

    std::optional<std::uint32_t> read(std::size_t offset, std::size_t size) const {
        // Offset is checked first, then size against what remains, so neither test can wrap; a
        // 10-byte block allows read(8, 2) but refuses read(9, 2).
        if (offset > block_.size() || size > block_.size() - offset)
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // Bytes are shifted in most significant first, so a little-endian read walks back from
            // the last byte: bytes 01 02 read as 0x0102 big-endian and 0x0201 little-endian.
            const std::size_t at = bigEndian_ ? offset + i : offset + size - 1 - i;
            value = (value << 8) | block_[at];
        }
        return value;
    }

private:
    std::span<const std::uint8_t> block_;
    bool bigEndian_;
};

ExifOrientation readTiffOrientation(std::span<const std::uint8_t> tiff) {
    // Eight bytes hold the byte-order mark, the number 42 and the offset of the first IFD.
    if (tiff.size() < 8)
        return uprightOrientation;
    bool bigEndian;
    // 'MM' marks big-endian data and 'II' little-endian; any other mark reads as upright.
    if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else if (tiff[0] == 'I' && tiff[1] == 'I')
        bigEndian = false;
    else
        return uprightOrientation;
    const TiffReader reader(tiff, bigEndian);
    // A read past the block gives nothing, which compares unequal to 42, so a short block also
    // reads as upright.
    if (reader.read(2, 2) != 42u)
        return uprightOrientation;
    const auto ifd = reader.read(4, 4);
    const auto count = ifd ? reader.read(*ifd, 2) : std::nullopt;
    if (!count)
        return uprightOrientation;
    // Entries of 12 bytes follow the count; a list cut short by the segment's end is read as
    // far as it goes.
    for (std::size_t i = 0; i < *count; ++i) {
        // The offset is widened before the addition, and the count is at most 65,535, so the sum
        // cannot wrap; an entry past the block fails its tag read and ends the loop.
        const std::size_t entry = std::size_t{*ifd} + 2 + i * 12;
        const auto tag = reader.read(entry, 2);
        if (!tag)
            break;
        if (*tag != orientationTag)
            continue;
        const auto type = reader.read(entry + 2, 2);
        const auto values = reader.read(entry + 4, 4);
        const auto value = reader.read(entry + 8, 2);
        // The tag must be a SHORT with at least one value, the value in the first two bytes of its
        // value field and from 1 to 8; a bad Orientation entry reads as upright without searching
        // further.
        if (type != shortType || !values || *values < 1 || !value || *value < 1 || *value > 8)
            return uprightOrientation;
        return static_cast<ExifOrientation>(*value);
    }
    return uprightOrientation;
}

} // namespace

void forEachJpegSegment(std::span<const std::uint8_t> jpeg,
                        const std::function<bool(std::uint8_t, std::span<const std::uint8_t>)>& visit) {
    // Without the 0xFF 0xD8 start-of-image marker, nothing is visited.
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return;
    std::size_t at = 2;
    // Walk the marker segments up to the start of the picture data.
    while (at + 1 < jpeg.size()) {
        if (jpeg[at] != 0xFF)
            return;
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        at += 2;
        // These markers stand alone, so only their two marker bytes are skipped.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) // no length
            continue;
        if (marker == 0xD9 || marker == 0xDA) // end of image, start of scan
            return;
        if (at + 2 > jpeg.size())
            return;
        // The big-endian length counts its own two bytes, so a length of 16 gives a 14-byte body
        // after it.
        const std::size_t length = (std::size_t{jpeg[at]} << 8) | jpeg[at + 1];
        // Here at + 2 <= size, so the subtraction cannot wrap; a segment that claims more than
        // remains ends the walk.
        if (length < 2 || length > jpeg.size() - at)
            return;
        if (!visit(marker, jpeg.subspan(at + 2, length - 2)))
            return;
        at += length;
    }
}

ExifOrientation readExifOrientation(std::span<const std::uint8_t> jpeg) {
    ExifOrientation orientation = uprightOrientation;
    forEachJpegSegment(jpeg, [&](std::uint8_t marker, std::span<const std::uint8_t> body) {
        // Returning true passes over any segment that is not APP1 (0xE1) beginning with "Exif" and
        // two zero bytes.
        if (marker != 0xE1 || body.size() < sizeof exifHeader ||
            std::memcmp(body.data(), exifHeader, sizeof exifHeader) != 0)
            return true;
        orientation = readTiffOrientation(body.subspan(sizeof exifHeader));
        // The walk stops at the first Exif segment, even when that segment has no usable tag.
        return false;
    });
    return orientation;
}

ExifOrientation readExifBlockOrientation(std::span<const std::uint8_t> block) {
    // Some writers keep the JPEG segment's "Exif" header in a PNG's block too.
    if (block.size() >= sizeof exifHeader && std::memcmp(block.data(), exifHeader, sizeof exifHeader) == 0)
        block = block.subspan(sizeof exifHeader);
    return readTiffOrientation(block);
}

Bitmap oriented(Bitmap stored, ExifOrientation orientation) {
    // Upright (1) and out-of-range values return the bitmap unchanged.
    if (orientation < 2 || orientation > 8)
        return stored;
    const std::size_t w = stored.width(), h = stored.height();
    const bool swap = swapsSides(orientation);
    // Same pixel count as the stored bitmap, which was already allowed.
    auto result = Bitmap::make(swap ? h : w, swap ? w : h);
    // If the allocation is refused, the stored pixels are shown unturned.
    if (!result)
        return stored;
    const std::size_t outWidth = result->width(), outHeight = result->height();
    for (std::size_t y = 0; y < outHeight; ++y) {
        std::uint8_t* out = result->row(y);
        for (std::size_t x = 0; x < outWidth; ++x) {
            // The stored pixel that shows at (x, y) once upright.
            std::size_t sx = x, sy = y;
            switch (orientation) {
            case 2:
                sx = w - 1 - x;
                break;
            case 3:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 4:
                sy = h - 1 - y;
                break;
            case 5:
                sx = y;
                sy = x;
                break;
            case 6:
                sx = y;
                sy = h - 1 - x;
                break;
            case 7:
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            case 8:
                sx = w - 1 - y;
                sy = x;
                break;
            default:
                break;
            }
            // Each whole four-byte pixel is copied, so alpha moves with its colour.
            std::memcpy(out + x * 4, stored.row(sy) + sx * 4, 4);
        }
    }
    return std::move(*result);
}

} // namespace uikit::detail
