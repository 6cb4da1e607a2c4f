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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Byte `index` of the averaged pixel as a channel value; a byte the data lacks reads as 0.
float channel(std::span<const std::uint8_t> bitmap, std::size_t index) {
    return index < bitmap.size() ? static_cast<float>(bitmap[index]) : 0.0f;
}

struct ChannelSums {
    float blue = 0.0f;
    float green = 0.0f;
    float red = 0.0f;
};

// Each channel's sum is one chain of dependent single-precision additions, pixel after pixel.
// With SSE2 the three chains run side by side in the lanes of one register: a lane-wise addition
// rounds exactly as a scalar one does, so the sums are the same, for far fewer instructions per
// pixel than three scalar conversions and additions.
ChannelSums sumChannelsInRowOrder(const std::uint8_t* base, std::size_t width, std::size_t height,
                                  std::size_t bytesPerRow) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128 sums = _mm_setzero_ps(); // blue, green, red, and the ignored fourth byte
    for (std::size_t i = 0; i < height; ++i) {
        const std::uint8_t* pixel = base + i * bytesPerRow;
        const std::uint8_t* const rowEnd = pixel + 4 * width;
        for (; pixel != rowEnd; pixel += 4) {
            const __m128i bytes = _mm_loadu_si32(pixel);
            const __m128i words = _mm_unpacklo_epi8(bytes, zero);
            sums = _mm_add_ps(sums, _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero)));
        }
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, sums);
    return {lanes[0], lanes[1], lanes[2]};
#else
    ChannelSums sums;
    for (std::size_t i = 0; i < height; ++i) {
        const std::uint8_t* pixel = base + i * bytesPerRow;
        const std::uint8_t* const rowEnd = pixel + 4 * width;
        for (; pixel != rowEnd; pixel += 4) {
            sums.blue += static_cast<float>(pixel[0]);
            sums.green += static_cast<float>(pixel[1]);
            sums.red += static_cast<float>(pixel[2]);
        }
    }
    return sums;
#endif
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
    // A frame without pixels has no mean to give, like processFrames; walking its empty rows
    // one by one could take hours for a huge height.
    if (width == 0 || height == 0) {
        return std::nullopt;
    }

    // Single-precision running sums in row order: each addition rounds, so the order of the
    // pixels is part of the result and the sums cannot be split or regrouped.
    ChannelSums sums;
    {
        media::PixelBufferLock lock(*imageBuffer);
        const std::uint8_t* base = imageBuffer->baseAddress();
        if (!lock.locked() || base == nullptr) {
            return std::nullopt;
        }
        sums = sumChannelsInRowOrder(base, width, height, bytesPerRow);
    }

    const float count = static_cast<float>(width * height);
    const float red = sums.red / count;
    const Hsv hsv = rgbToHsv(red, sums.green / count, sums.blue / count);
    const bool isValid = recalculatedSignalValidator_->validate(hsv.saturation, hsv.value);
    return FrameProcessingResult(isValid, static_cast<double>(red), with.presentationTimeStamp().seconds());
}

void ImageProcessingService::resetFilter() {
    hueFilter_->reset();
    recalculatedSignalValidator_->reset();
}

} // namespace engine
