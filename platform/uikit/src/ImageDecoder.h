#pragma once

#include "ExifOrientation.h"
#include "uikit/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace uikit::detail {

enum class ImageFormat { jpeg, png };

// The stored size in pixels and, for a JPEG, the Exif orientation that turns it upright.
struct ImageHeader {
    ImageFormat format;
    std::size_t width;
    std::size_t height;
    ExifOrientation orientation = uprightOrientation;

    std::size_t orientedWidth() const { return swapsSides(orientation) ? height : width; }
    std::size_t orientedHeight() const { return swapsSides(orientation) ? width : height; }
};

// Larger pictures are refused: a few bytes of header can claim gigapixels, and even the
// decoder's smallest reduction of those would cost hundreds of megabytes.
inline constexpr std::size_t maximumSourcePixelCount = 16384 * 16384;

// Reads only the header: which format the bytes claim and the image's size in pixels. Nothing
// for bytes that are neither a JPEG nor a PNG, whose header is malformed, or whose size is over
// the limit.
std::optional<ImageHeader> readImageHeader(std::span<const std::uint8_t> bytes);

// Decodes the image, upright. A JPEG is decoded at the smallest of the decoder's reduced sizes
// whose upright size is still at least minimumWidth × minimumHeight (full size when none is),
// which keeps the memory of a thumbnail of a large photo small, and only then turned as its
// orientation says. Nothing when the bytes do not decode.
std::optional<Bitmap> decodeImage(std::span<const std::uint8_t> bytes, const ImageHeader& header,
                                  std::size_t minimumWidth, std::size_t minimumHeight);

} // namespace uikit::detail
