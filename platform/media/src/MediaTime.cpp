/*
 * Converts a tick count to seconds by dividing by the timescale, refusing non-positive timescales.
 */
#include "media/MediaTime.h"

#include <limits>

namespace media {

double MediaTime::seconds() const {
    if (timescale <= 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return static_cast<double>(value) / static_cast<double>(timescale);
}

} // namespace media
