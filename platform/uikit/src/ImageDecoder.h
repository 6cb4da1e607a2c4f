#pragma once

#include "ExifOrientation.h"
#include "uikit/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace uikit::detail {

enum class ImageFormat { jpeg, png };

// How a JPEG stores its colours: as red, green and blue (or grey), or as inks. Adobe's
// applications write inks inverted (0 is full ink) and mark the file with their segment.
enum class JpegInks { none, plain, inverted };

// The stored size in pixels, the Exif orientation that turns it upright, and a JPEG's inks.
struct ImageHeader {
    ImageFormat format;
    std::size_t width;
    std::size_t height;
    ExifOrientation orientation = uprightOrientation;
    JpegInks inks = JpegInks::none;

    std::size_t orientedWidth() const { return swapsSides(orientation) ? height : width; }
    std::size_t orientedHeight() const { return swapsSides(orientation) ? width : height; }
};

// Larger pictures are refused: a few bytes of header can claim gigapixels, and even the
// decoder's smallest reduction of those would cost hundreds of megabytes.
inline constexpr std::size_t maximumSourcePixelCount = 16384 * 16384;

// What decoding may hold of a whole picture before it gives its first row. An interlaced PNG
// only has complete rows after the last of its seven passes, so it is decoded whole (4 bytes a
// pixel); a JPEG whose colours come in several scans (a progressive one, or one with a scan per
// colour) keeps the DCT coefficients of the whole picture, 2 bytes a sample at full size
// whatever the reduction. A picture that would need more is refused. 64 MiB holds 4096 x 4096
// RGBA pixels, more than a 12-megapixel phone photo (46.5 MiB), and is already far more than a
// widget should spend on one thumbnail. Other pictures are read a row or a block row at a time.
inline constexpr std::size_t maximumWholeImageBytes = 64 * 1024 * 1024;

// Reads only the header: which format the bytes claim, the image's size in pixels and its
// orientation (a JPEG's Exif segment, a PNG's eXIf chunk before its pixels). Nothing
// for bytes that are neither a JPEG nor a PNG, whose header is malformed, or whose size is over
// the limit, and for an interlaced PNG or a JPEG of several scans over the whole-image budget.
std::optional<ImageHeader> readImageHeader(std::span<const std::uint8_t> bytes);

// Decodes the image, upright. A JPEG is decoded at the smallest of the decoder's reduced sizes
// whose upright size is still at least minimumWidth × minimumHeight (full size when none is),
// which keeps the memory of a thumbnail of a large photo small, and only then turned as its
// orientation says. A PNG is decoded at full size, and only within the whole-image budget.
// Nothing when the bytes do not decode.
std::optional<Bitmap> decodeImage(std::span<const std::uint8_t> bytes, const ImageHeader& header,
                                  std::size_t minimumWidth, std::size_t minimumHeight);

// Draws a PNG, turned upright as the orientation says, into the rectangle of the target as
// drawScaled would draw its upright full decode, but reading it a row at a time into the
// resampler, so that only a few rows of it are held whatever its size; an interlaced one is
// decoded whole (see its budget). False, with the target left as it was, when the bytes do not
// decode.
bool drawPng(std::span<const std::uint8_t> bytes, ExifOrientation orientation, Bitmap& target, double x,
             double y, double width, double height);

} // namespace uikit::detail
