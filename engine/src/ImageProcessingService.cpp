#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

#include "ColorConversion.h"
#include "Filter.h"
#include "RecalculatedSignalValidator.h"

#include "media/AreaAverage.h"
#include "media/SampleBuffer.h"

#include <array>
#include <cstdint>
#include <span>
#include <utility>

namespace engine {

namespace {

// Byte `index` of the averaged pixel as a channel value; a byte the data lacks reads as 0.
float channel(std::span<const std::uint8_t> bitmap, std::size_t index) {
    return index < bitmap.size() ? static_cast<float>(bitmap[index]) : 0.0f;
}

} // namespace

ImageProcessingServiceProtocol::~ImageProcessingServiceProtocol() = default;

ImageProcessingService::ImageProcessingService(
    std::shared_ptr<Filter> hueFilter,
    std::shared_ptr<RecalculatedSignalValidator> recalculatedSignalValidator)
    : hueFilter_(std::move(hueFilter))
    , recalculatedSignalValidator_(std::move(recalculatedSignalValidator)) {}

ImageProcessingService::~ImageProcessingService() = default;

std::optional<FrameProcessingResult> ImageProcessingService::processFrames(const media::SampleBuffer& with) {
    const auto& imageBuffer = with.imageBuffer();
    if (!imageBuffer) {
        return std::nullopt;
    }
    const std::optional<std::array<std::uint8_t, 4>> average = media::areaAverage(*imageBuffer);
    if (!average) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> bitmap(*average);
    const Hsv hsv = rgbToHsv(channel(bitmap, 2), channel(bitmap, 1), channel(bitmap, 0));
    const bool isValid = hsv.value > 0.5f && hsv.saturation > 0.5f;
    const double filteredValue = hueFilter_->processValue(static_cast<double>(hsv.hue));
    return FrameProcessingResult(isValid, filteredValue, with.presentationTimeStamp().seconds());
}

std::optional<FrameProcessingResult>
ImageProcessingService::processFramesRecalculated(const media::SampleBuffer& with) {
    const auto& imageBuffer = with.imageBuffer();
    if (!imageBuffer) {
        return std::nullopt;
    }
    const std::size_t width = imageBuffer->width();
    const std::size_t height = imageBuffer->height();
    const std::size_t bytesPerRow = imageBuffer->bytesPerRow();

    // Single-precision running sums in row order: each addition rounds, so the order of the
    // pixels is part of the result and the sums cannot be split or regrouped.
    float blueSum = 0.0f;
    float greenSum = 0.0f;
    float redSum = 0.0f;
    {
        media::PixelBufferLock lock(*imageBuffer);
        const std::uint8_t* base = imageBuffer->baseAddress();
        if (!lock.locked() || base == nullptr) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < height; ++i) {
            const std::uint8_t* pixel = base + i * bytesPerRow;
            const std::uint8_t* const rowEnd = pixel + 4 * width;
            for (; pixel != rowEnd; pixel += 4) {
                blueSum += static_cast<float>(pixel[0]);
                greenSum += static_cast<float>(pixel[1]);
                redSum += static_cast<float>(pixel[2]);
            }
        }
    }

    // A frame without pixels gives 0 / 0: means that are not numbers, and an invalid frame.
    const float count = static_cast<float>(width * height);
    const float red = redSum / count;
    const Hsv hsv = rgbToHsv(red, greenSum / count, blueSum / count);
    const bool isValid = recalculatedSignalValidator_->validate(hsv.saturation, hsv.value);
    return FrameProcessingResult(isValid, static_cast<double>(red), with.presentationTimeStamp().seconds());
}

void ImageProcessingService::resetFilter() {
    hueFilter_->reset();
    recalculatedSignalValidator_->reset();
}

} // namespace engine
