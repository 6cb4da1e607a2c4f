#pragma once

#include "uikit/Bitmap.h"

#include <cstdint>
#include <functional>
#include <span>

namespace uikit::detail {

// The Exif orientation of a photo (1 to 8): how the stored pixels must be turned to show the
// picture upright. Phones store a portrait photo as a landscape one and set this tag instead of
// rotating the pixels.
using ExifOrientation = int;

inline constexpr ExifOrientation uprightOrientation = 1;

// Calls visit with the marker and body of each segment of a JPEG that has a length, in order,
// up to the start of the picture data, a damaged segment, or until visit answers false. Nothing
// outside the bytes is ever read.
void forEachJpegSegment(std::span<const std::uint8_t> jpeg,
                        const std::function<bool(std::uint8_t, std::span<const std::uint8_t>)>& visit);

// Reads the Orientation tag of the first Exif segment of a JPEG, in either byte order. A missing,
// damaged or out-of-range tag reads as upright; nothing outside the bytes is ever read.
ExifOrientation readExifOrientation(std::span<const std::uint8_t> jpeg);

// The same for the Exif block of a PNG's eXIf chunk (a TIFF block), read alike.
ExifOrientation readExifBlockOrientation(std::span<const std::uint8_t> block);

// Orientations 5 to 8 turn the picture by a quarter, so its width and height swap.
inline bool swapsSides(ExifOrientation orientation) {
    return orientation >= 5 && orientation <= 8;
}

// The pixels turned and mirrored as the orientation says, so that they show upright.
Bitmap oriented(Bitmap stored, ExifOrientation orientation);

} // namespace uikit::detail
