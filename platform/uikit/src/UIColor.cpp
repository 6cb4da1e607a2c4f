/*
 * Builds colours whose components are clamped to 0...1 when made, optionally carrying a name.
 * Named lookups read a colour asset from a bundle, the main one by default. withAlphaComponent and
 * namedColor build a new colour from an existing one's components, so they are clamped again.
 * description gives the name, if any, then hex.
 */
#include "uikit/UIColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace uikit {

namespace {

// Components outside 0...1 (or not numbers) are clamped, as the platform clamps sRGB values.
double clamped(double component) {
    // NaN must be caught first, since std::clamp would return it unchanged.
    return std::isnan(component) ? 0.0 : std::clamp(component, 0.0, 1.0);
}

unsigned byte(double component) {
    // Rounds to nearest, e.g. 0.5 gives 127.5, which rounds to 128; clamped input keeps this
    // within 0...255 for %02X.
    return static_cast<unsigned>(std::lround(component * 255.0));
}

} // namespace

UIColor::UIColor(double red, double green, double blue, double alpha)
    : UIColor(std::string(), red, green, blue, alpha) {}

UIColor::UIColor(std::string name, double red, double green, double blue, double alpha)
    : name_(std::move(name))
    , red_(clamped(red))
    , green_(clamped(green))
    , blue_(clamped(blue))
    , alpha_(clamped(alpha)) {}

UIColor UIColor::white() {
    return UIColor("white", 1, 1, 1, 1);
}

UIColor UIColor::clear() {
    // Transparent white: only alpha is zero.
    return UIColor("clear", 1, 1, 1, 0);
}

// The watch's dark-appearance system blue.
UIColor UIColor::systemBlue() {
    return UIColor("systemBlue", 10 / 255.0, 132 / 255.0, 1, 1);
}

std::optional<UIColor> UIColor::named(std::string_view name) {
    return named(name, foundation::Bundle::main());
}

std::optional<UIColor> UIColor::named(std::string_view name, const foundation::Bundle& bundle) {
    const auto asset = bundle.colorAsset(name);
    if (!asset)
        return std::nullopt;
    return UIColor(std::string(name), asset->red, asset->green, asset->blue, asset->alpha);
}

UIColor UIColor::withAlphaComponent(double alpha) const {
    // Keeps the name; the new alpha is clamped like any component.
    return UIColor(name_, red_, green_, blue_, alpha);
}

UIColor namedColor(std::string name, const UIColor& components) {
    return UIColor(std::move(name), components.red(), components.green(), components.blue(),
                   components.alpha());
}

std::string UIColor::description() const {
    // Room for "#", eight hex digits and the terminator.
    char hex[16];
    // An alpha byte is added only below full opacity, e.g. "#0A84FF" becomes "#0A84FF80" at alpha
    // 0.5.
    if (alpha_ < 1.0)
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", byte(red_), byte(green_), byte(blue_),
                      byte(alpha_));
    else
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", byte(red_), byte(green_), byte(blue_));
    return name_.empty() ? std::string(hex) : name_ + " " + hex;
}

} // namespace uikit
