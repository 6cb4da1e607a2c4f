#pragma once

#include <cstdint>

namespace media {

// A presentation time as the camera stamps it: a count of ticks of 1 / timescale seconds.
struct MediaTime {
    std::int64_t value = 0;
    std::int32_t timescale = 0;

    // The time in seconds; not a number when the timescale is not positive (an invalid time).
    double seconds() const;
};

} // namespace media
