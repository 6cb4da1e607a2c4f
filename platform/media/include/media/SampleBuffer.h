#pragma once

#include "media/MediaTime.h"
#include "media/PixelBuffer.h"

#include <memory>

namespace media {

// One camera sample: its image (absent for samples that carry none) and its presentation time.
class SampleBuffer {
public:
    SampleBuffer(std::shared_ptr<PixelBuffer> imageBuffer, MediaTime presentationTimeStamp);

    // Shared, like the platform's retained image buffer; null when the sample has no image.
    const std::shared_ptr<PixelBuffer>& imageBuffer() const { return imageBuffer_; }
    MediaTime presentationTimeStamp() const { return presentationTimeStamp_; }

private:
    std::shared_ptr<PixelBuffer> imageBuffer_;
    MediaTime presentationTimeStamp_;
};

} // namespace media
