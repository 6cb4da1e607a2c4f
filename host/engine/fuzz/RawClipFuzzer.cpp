// libFuzzer entry: any bytes as a raw clip file of the framework demo, opened and read frame by
// frame by the demo's reader, each frame handed to both frame paths of the framework as the demo
// does (stamped at the clip's rate, without the demo's real-time wait). A file that is no clip is
// refused with a reason; a last frame cut short ends the clip; never a crash.
#include "FrameFeeding.h"
#include "FuzzSupport.h"
#include "RawClip.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto file = fuzzsupport::scratchFolder("clips") / "clip.raw";
    fuzzsupport::placeFile(file, {data, size});

    std::string error;
    auto clip = engine_demo::RawClip::open(file.string(), error);
    if (!clip) {
        if (error.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    enginefuzz::FrameFeeder feeder;
    constexpr std::int32_t nanosecondsPerSecond = 1'000'000'000;
    for (std::size_t frame = 0; auto buffer = clip->nextFrame(); ++frame) {
        const double seconds = static_cast<double>(frame) / clip->framesPerSecond();
        feeder.feed(media::SampleBuffer(
            std::move(buffer),
            media::MediaTime{std::llround(seconds * nanosecondsPerSecond), nanosecondsPerSecond}));
    }
    return 0;
}
