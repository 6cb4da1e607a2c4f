/*
 * Converts one RGB triple to hue, saturation and value in single precision, hue as a fraction of a
 * turn.
 */
#include "ColorConversion.h"

namespace engine {

Hsv rgbToHsv(float red, float green, float blue) {
    float max = red;
    if (green > max) {
        max = green;
    }
    if (blue > max) {
        max = blue;
    }
    float min = red;
    if (green < min) {
        min = green;
    }
    if (blue < min) {
        min = blue;
    }
    const float delta = max - min;

    float hue = 0.0f;
    // Equal channels give zero delta, so hue stays 0 and nothing is divided by zero.
    if (delta != 0.0f) {
        if (max == red) {
            hue = (green - blue) / delta;
            if (green < blue) {
                // Example: red 200, green 50, blue 100 gives delta 150, so (50 - 100) / 150 =
                // -0.333; adding 6 gives 5.667, and dividing by 6 gives about 0.944, never
                // negative.
                hue += 6.0f;
            }
        } else if (max == green) {
            hue = (blue - red) / delta + 2.0f;
        } else {
            hue = (red - green) / delta + 4.0f;
        }
        hue /= 6.0f;
    }
    const float saturation = max == 0.0f ? 0.0f : delta / max;
    return {hue, saturation, max / 255.0f};
}

} // namespace engine
