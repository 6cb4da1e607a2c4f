#pragma once

#include "foundation/Value.h"

#include <cstddef>

namespace widget::testing {

// A JPEG of the given size with a colour gradient and fine noise, so it compresses like a
// photo. Encoded a row at a time: making a large one needs little more memory than the file.
foundation::Data makeJpeg(std::size_t width, std::size_t height, int quality = 85);

// The JPEG with an Exif segment whose Orientation tag (1 to 8) says how to turn it upright, as
// a phone stores a portrait photo.
foundation::Data withExifOrientation(const foundation::Data& jpeg, int orientation);

// An RGBA PNG of the given size with the same picture, half transparent. Encoded a row at a
// time, like the JPEG.
foundation::Data makePng(std::size_t width, std::size_t height);

} // namespace widget::testing
