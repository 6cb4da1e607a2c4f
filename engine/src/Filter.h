#pragma once

#include <array>

namespace engine {

// Fifth-order Butterworth band-pass, bilinear transform, corners at 0.05 and 0.30 of the sample
// rate (1.5 Hz to 9 Hz at 30 frames per second), unit gain in the pass band.
class Filter {
public:
    static constexpr int numberOfZeros = 10;
    static constexpr int numberOfPoles = 10;
    // The gain at the band centre, which the input is divided by.
    static constexpr double gain = 18.94427025;

    // One step: one input sample in, one output sample out.
    double processValue(double x);
    // Back to zero histories.
    void reset();

    const std::array<double, 11>& xv() const { return xv_; }
    const std::array<double, 11>& yv() const { return yv_; }

private:
    // Index 10 is the newest.
    std::array<double, 11> xv_{};
    std::array<double, 11> yv_{};
};

} // namespace engine
