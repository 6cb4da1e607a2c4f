// libFuzzer entry: camera frames of any size, row stride and content through both frame paths
// and both detectors. Frames up to a few megapixels are made for real; larger sides are only
// allowed when the other side is zero, so that "nothing to read" is tried with huge sizes too.
#include "FrameFeeding.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    enginefuzz::FrameFeeder feeder;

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
        feeder.feed(media::SampleBuffer(buffer, media::MediaTime{ticks, scale}));
    }
    return 0;
}
