#pragma once

#include "foundation/Bundle.h"

#include <optional>
#include <string>
#include <string_view>

namespace uikit {

// A colour in sRGB components from 0 to 1. A colour made by name (a system colour or an asset)
// keeps that name so that it can say where it came from.
class UIColor {
public:
    UIColor(double red, double green, double blue, double alpha = 1.0);

    static UIColor white();
    static UIColor clear();
    static UIColor systemBlue();

    // UIColor(named:in:): the colour asset of that name in the bundle (the main bundle unless
    // given), named after it, or nothing when the asset catalogue has none.
    static std::optional<UIColor> named(std::string_view name);
    static std::optional<UIColor> named(std::string_view name, const foundation::Bundle& bundle);

    // The same colour, name kept, with another alpha.
    UIColor withAlphaComponent(double alpha) const;

    double red() const { return red_; }
    double green() const { return green_; }
    double blue() const { return blue_; }
    double alpha() const { return alpha_; }
    // Empty for a colour made from components.
    const std::string& name() const { return name_; }

    // The name, if any, then the components as "#RRGGBB", with the alpha ("#RRGGBBAA") when
    // the colour is not opaque: "white #FFFFFF", "#1E88E5", "clear #FFFFFF00".
    std::string description() const;

    bool operator==(const UIColor&) const = default;

private:
    UIColor(std::string name, double red, double green, double blue, double alpha);
    friend UIColor namedColor(std::string name, const UIColor& components);

    std::string name_;
    double red_;
    double green_;
    double blue_;
    double alpha_;
};

// The colour with the components of another and a name of its own (how an asset catalogue's
// colour is made).
UIColor namedColor(std::string name, const UIColor& components);

} // namespace uikit
