#pragma once

#include "foundation/Bundle.h"
#include "uikit/UIColor.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace ui {

// A colour as a value: sRGB components from 0 to 1 and an opacity, for the views and the drawing
// alike. A named colour is looked up in the asset catalogue when it is made; one the catalogue
// lacks is drawn in the system blue, and says so in its description. A colour copies as plain
// bytes (the drawing passes one to every paint call): a name is a view of text that lives as
// long as the process.
class Color {
public:
    // Color(red:green:blue:opacity:).
    constexpr Color(double red, double green, double blue, double opacity = 1)
        : red_(red)
        , green_(green)
        , blue_(blue)
        , alpha_(opacity) {}

    // Color("Blue"): the colour asset of the main bundle, or of the given bundle.
    explicit Color(std::string_view name);
    Color(std::string_view name, const foundation::Bundle& bundle);

    static constexpr Color white() { return Color(Source::system, "white", 1, 1, 1, 1); }
    static constexpr Color black() { return Color(Source::system, "black", 0, 0, 0, 1); }
    static constexpr Color clear() { return Color(Source::system, "clear", 1, 1, 1, 0); }
    // The watch's dark-appearance system blue.
    static constexpr Color blue() { return Color(Source::system, "blue", 10 / 255.0, 132 / 255.0, 1, 1); }

    // The same colour with its alpha multiplied by opacity (0 to 1).
    constexpr Color opacity(double opacity) const {
        Color color = *this;
        // Not a number counts as fully transparent, like any value below 0.
        color.opacity_ *= opacity >= 0 ? std::min(opacity, 1.0) : 0.0;
        return color;
    }

    // The components as drawn, opacity applied.
    struct Components {
        double red;
        double green;
        double blue;
        double alpha;
        bool operator==(const Components&) const = default;
    };
    constexpr Components components() const { return {red_, green_, blue_, alpha()}; }

    // The platform's colour, opacity applied.
    uikit::UIColor resolved() const;

    // The asset name of a named colour, the system colour's name ("white"), or empty for one
    // made from components.
    constexpr std::string_view name() const { return name_; }
    constexpr bool isAsset() const { return source_ == Source::asset || source_ == Source::missingAsset; }
    // A named colour the asset catalogue lacks.
    constexpr bool isMissing() const { return source_ == Source::missingAsset; }

    // Color("Blue"), Color("Blue", missing), Color.white, Color.white.opacity(0.5),
    // Color(red: 1, green: 0.5, blue: 0)
    std::string description() const;

    bool operator==(const Color&) const = default;

private:
    enum class Source : unsigned char { components, system, asset, missingAsset };

    constexpr Color(Source source, std::string_view name, double red, double green, double blue, double alpha)
        : red_(red)
        , green_(green)
        , blue_(blue)
        , alpha_(alpha)
        , name_(name)
        , source_(source) {}

    constexpr double alpha() const { return alpha_ * opacity_; }

    double red_;
    double green_;
    double blue_;
    double alpha_;
    double opacity_ = 1;
    std::string_view name_;
    Source source_ = Source::components;
};

} // namespace ui
