// libFuzzer entry: camera frames of any size, row stride and content through both frame paths
// and both detectors. Frames up to a few megapixels are made for real; larger sides are only
// allowed when the other side is zero, so that "nothing to read" is tried with huge sizes too.
#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

#include "media/SampleBuffer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    auto& framework = engine::PrivateFramework::shared();
    const auto service = framework.imageProcessingService();
    const auto detector = framework.pulseDetector();
    const auto recalculated = framework.pulseDetectorRecalculated();
    service->resetFilter();
    detector->reset();
    recalculated->reset();

    while (input.remaining_bytes() > 0) {
        const bool emptySide = input.ConsumeIntegralInRange<int>(0, 15) == 0;
        std::size_t width = input.ConsumeIntegralInRange<std::size_t>(0, 64);
        std::size_t height = input.ConsumeIntegralInRange<std::size_t>(0, 64);
        if (emptySide) {
            const std::size_t huge = std::size_t{1} << input.ConsumeIntegralInRange<int>(20, 62);
            if (input.ConsumeBool()) {
                width = 0;
                height = huge;
            } else {
                width = huge;
                height = 0;
            }
        }
        const std::size_t padding = emptySide ? 0 : input.ConsumeIntegralInRange<std::size_t>(0, 17);
        const auto buffer = media::PixelBuffer::create(width, height, width * 4 + padding);
        const auto ticks = input.ConsumeIntegral<std::int64_t>();
        const auto scale = input.ConsumeIntegral<std::int32_t>();
        if (buffer && buffer->dataSize() > 0) {
            media::PixelBufferLock lock(*buffer);
            const auto bytes = input.ConsumeBytes<std::uint8_t>(buffer->dataSize());
            if (!bytes.empty())
                std::memcpy(buffer->baseAddress(), bytes.data(), bytes.size());
        }
        if (input.ConsumeIntegralInRange<int>(0, 31) == 0 && buffer)
            buffer->purge();
        const media::SampleBuffer sample(buffer, media::MediaTime{ticks, scale});
        if (const auto result = service->processFrames(sample))
            detector->addNewValue(result->filteredValue(), result->time());
        if (const auto result = service->processFramesRecalculated(sample))
            recalculated->analyzeHeartRatesValue(result->filteredValue(), result->time());
        (void)detector->getAverage();
        (void)recalculated->getAveragePulseInterval();
    }
    return 0;
}
