#pragma once

namespace ui::drawing {

// A colour as the drawing takes it: sRGB components and alpha, each from 0 to 1.
struct RGBA {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool operator==(const RGBA&) const = default;

    static constexpr RGBA clear() { return {0, 0, 0, 0}; }
    static constexpr RGBA white() { return {1, 1, 1, 1}; }
    static constexpr RGBA black() { return {0, 0, 0, 1}; }
    constexpr RGBA withAlpha(double a) const { return {red, green, blue, alpha * a}; }
};

} // namespace ui::drawing
