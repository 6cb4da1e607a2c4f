#pragma once

#include "media/PixelBuffer.h"

#include <array>
#include <cstdint>
#include <optional>

namespace media {

// The mean of each colour channel over the whole frame, rounded to nearest, as one pixel in the
// buffer's own byte order: blue, green, red, then alpha, which is always 255 (opaque).
// Nothing for a frame without pixels or one whose base address cannot be locked.
std::optional<std::array<std::uint8_t, 4>> areaAverage(PixelBuffer& buffer);

} // namespace media
