#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace uikit {

// Pixels in 8-bit RGBA with straight (not premultiplied) alpha, as PNG stores them; rows top to
// bottom with no padding.
class Bitmap {
public:
    // Refuses sizes whose pixel buffer would be unreasonably large for a phone photo, so that a
    // hostile header cannot make us allocate gigabytes.
    static constexpr std::size_t maximumPixelCount = 100'000'000;

    // A transparent bitmap, or nothing when a side is zero or the size is over the limit.
    static std::optional<Bitmap> make(std::size_t width, std::size_t height);

    std::size_t width() const { return width_; }
    std::size_t height() const { return height_; }
    std::uint8_t* row(std::size_t y) { return pixels_.data() + y * width_ * 4; }
    const std::uint8_t* row(std::size_t y) const { return pixels_.data() + y * width_ * 4; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

private:
    Bitmap(std::size_t width, std::size_t height)
        : width_(width)
        , height_(height)
        , pixels_(width * height * 4, 0) {}

    std::size_t width_;
    std::size_t height_;
    std::vector<std::uint8_t> pixels_;
};

// Resamples the source into the destination rectangle [x, x + width) × [y, y + height) of the
// target (in pixels, clipped to the target). Along a side it reduces, each target pixel averages
// every source pixel it covers, so large reductions keep their detail instead of aliasing; along
// a side it enlarges, it interpolates linearly between the nearest source pixels, so pixels do
// not show as steps. Colours are weighted by their alpha, so a transparent pixel's colour never
// shows.
void drawScaled(const Bitmap& source, Bitmap& target, double x, double y, double width, double height);

} // namespace uikit
