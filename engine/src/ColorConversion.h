#pragma once

namespace engine {

struct Hsv {
    float hue;        // a fraction of a turn, 0 up to 1
    float saturation; // 0 to 1
    float value;      // 0 to 1
};

// Channels from 0 to 255 in; single precision throughout. A maximum shared by red and another
// channel takes the red formula, one shared by green and blue the green formula.
Hsv rgbToHsv(float red, float green, float blue);

} // namespace engine
