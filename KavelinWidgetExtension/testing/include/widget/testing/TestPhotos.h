#pragma once

#include "foundation/Value.h"

#include <cstddef>

namespace widget::testing {

// A JPEG of the given size with a colour gradient and fine noise, so it compresses like a
// photo. Encoded a row at a time: making a large one needs little more memory than the file.
foundation::Data makeJpeg(std::size_t width, std::size_t height, int quality = 85);

// An RGBA PNG of the given size with the same picture, half transparent.
foundation::Data makePng(std::size_t width, std::size_t height);

} // namespace widget::testing
