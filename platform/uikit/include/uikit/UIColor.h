#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace uikit {

// A colour in the sRGB space, each component from 0 to 1.
struct UIColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // Components given as 0-255, the way designers hand them over.
    static constexpr UIColor fromRGB255(double red, double green, double blue, double alpha = 1) {
        return UIColor{red / 255.0, green / 255.0, blue / 255.0, alpha};
    }

    bool operator==(const UIColor&) const = default;

    // "#RRGGBB", with "AA" appended when the colour is not opaque: how screens print it.
    std::string hexDescription() const {
        auto byte = [](double component) {
            const double clamped = !(component > 0) ? 0 : (component > 1 ? 1 : component); // NaN reads as 0
            return static_cast<unsigned>(std::lround(clamped * 255.0));
        };
        char text[10];
        if (alpha >= 1)
            std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(red), byte(green), byte(blue));
        else
            std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(red), byte(green), byte(blue), byte(alpha));
        return text;
    }
};

} // namespace uikit
