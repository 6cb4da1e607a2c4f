/*
 * Stores a sample's shared image buffer, moved in, alongside its presentation time stamp.
 */
#include "media/SampleBuffer.h"

#include <utility>

namespace media {

SampleBuffer::SampleBuffer(std::shared_ptr<PixelBuffer> imageBuffer, MediaTime presentationTimeStamp)
    : imageBuffer_(std::move(imageBuffer))
    , presentationTimeStamp_(presentationTimeStamp) {}

} // namespace media
