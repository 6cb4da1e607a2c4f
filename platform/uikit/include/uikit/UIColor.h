#pragma once

#include "foundation/Bundle.h"

#include <optional>
#include <string_view>

namespace uikit {

// A colour as UIKit keeps it: sRGB components from 0 to 1.
class UIColor {
public:
    constexpr UIColor(double red, double green, double blue, double alpha)
        : red_(red)
        , green_(green)
        , blue_(blue)
        , alpha_(alpha) {}

    // UIColor(named:in:): the colour asset of that name in the bundle (main by default), or
    // nothing when the asset catalogue has none.
    static std::optional<UIColor> named(std::string_view name);
    static std::optional<UIColor> named(std::string_view name, const foundation::Bundle& bundle);

    static constexpr UIColor systemBlue() { return {0.0, 122.0 / 255, 1.0, 1.0}; }
    static constexpr UIColor white() { return {1, 1, 1, 1}; }
    static constexpr UIColor black() { return {0, 0, 0, 1}; }
    static constexpr UIColor clear() { return {0, 0, 0, 0}; }

    constexpr double red() const { return red_; }
    constexpr double green() const { return green_; }
    constexpr double blue() const { return blue_; }
    constexpr double alpha() const { return alpha_; }

    constexpr UIColor withAlphaComponent(double alpha) const { return {red_, green_, blue_, alpha}; }

    bool operator==(const UIColor&) const = default;

private:
    double red_;
    double green_;
    double blue_;
    double alpha_;
};

} // namespace uikit
