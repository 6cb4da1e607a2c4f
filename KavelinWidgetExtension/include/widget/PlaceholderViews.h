#pragma once

#include "widget/SystemFeatures.h"

#include "ui/Color.h"
#include "ui/Environment.h"
#include "ui/View.h"

#include <string>
#include <string_view>

namespace widget {

// Shows its content unchanged; the widget views hold their conditional content in it.
struct WrapperView {
    static constexpr std::string_view name = "WrapperView";
    ui::View contentView;
    ui::View body() const { return contentView; }
};

// What every home-screen widget shows in the placeholder state: the app icon over the app's
// name, on the widget background. The accentable variant is accent-grouped, shows the clear icon
// and leaves the background out in the accented rendering mode.
template <StateVariant variant> struct AppPlaceholder {
    static constexpr std::string_view name =
        variant == StateVariant::plain ? "AppPlaceholderView" : "AppPlaceholderViewAccentable";
    ui::View body() const requires(variant == StateVariant::plain);
    ui::View body(const ui::Environment& environment) const requires(variant == StateVariant::accentable);
};

using AppPlaceholderView = AppPlaceholder<StateVariant::plain>;
using AppPlaceholderViewAccentable = AppPlaceholder<StateVariant::accentable>;

// The member badge shown instead of a missing photo: a grey disc with a coloured ring, the
// member's name and a plus sign. Callers frame it 82 x 82 points. The accentable variant has no
// grey disc in the accented rendering mode.
template <StateVariant variant> struct ImagePlaceholder {
    static constexpr std::string_view name =
        variant == StateVariant::plain ? "ImagePlaceholderView" : "ImagePlaceholderViewAccentable";
    std::string memberName;
    ui::Color accentColor;
    ui::View body() const requires(variant == StateVariant::plain);
    ui::View body(const ui::Environment& environment) const requires(variant == StateVariant::accentable);
};

using ImagePlaceholderView = ImagePlaceholder<StateVariant::plain>;
using ImagePlaceholderViewAccentable = ImagePlaceholder<StateVariant::accentable>;

extern template struct AppPlaceholder<StateVariant::plain>;
extern template struct AppPlaceholder<StateVariant::accentable>;
extern template struct ImagePlaceholder<StateVariant::plain>;
extern template struct ImagePlaceholder<StateVariant::accentable>;

// The badge of the variant.
ui::View imagePlaceholder(StateVariant variant, std::string memberName, ui::Color accentColor);

} // namespace widget
