#pragma once

#include "media/PixelBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine_demo {

// A fingertip over the camera: a red-dominated 640 x 480 frame at 30 frames per second whose
// red and green rise and fall with a pulse of a known rate, plus light pixel noise. Both the
// hue and the mean red carry the pulse.
class SyntheticClip {
public:
    static constexpr std::size_t width = 640;
    static constexpr std::size_t height = 480;
    static constexpr double framesPerSecond = 30.0;

    explicit SyntheticClip(double beatsPerMinute, std::uint32_t seed = 1);

    double beatsPerMinute() const { return beatsPerMinute_; }
    std::shared_ptr<media::PixelBuffer> frame(std::size_t index) const;

private:
    double beatsPerMinute_;
    std::vector<std::int8_t> noise_;
};

} // namespace engine_demo
