#pragma once

#include "ui/Color.h"
#include "ui/Environment.h"
#include "ui/View.h"

#include <string>
#include <string_view>

namespace widget {

// The widget state views come in pairs: a plain view for systems before iOS 17 and an
// accentable one for iOS 17 and later, which also follows the rendering mode. A pair is built
// by one function that takes the variant.
enum class StateVariant { plain, accentable };

// The variant a widget's root shows on a system.
StateVariant stateVariant(int iOSMajorVersion);

// Shows its content unchanged; the widget views hold their conditional content in it.
struct WrapperView {
    static constexpr std::string_view name = "WrapperView";
    ui::View contentView;
    ui::View body() const { return contentView; }
};

// What every home-screen widget shows in the placeholder state: the app icon over the app's
// name, on the widget background.
struct AppPlaceholderView {
    static constexpr std::string_view name = "AppPlaceholderView";
    ui::View body() const;
};

// The same, accent-grouped, without the background in the accented rendering mode.
struct AppPlaceholderViewAccentable {
    static constexpr std::string_view name = "AppPlaceholderViewAccentable";
    ui::View body(const ui::Environment& environment) const;
};

// The member badge shown instead of a missing photo: a grey disc with a coloured ring, the
// member's name and a plus sign. Callers frame it 82 x 82 points.
struct ImagePlaceholderView {
    static constexpr std::string_view name = "ImagePlaceholderView";
    std::string memberName;
    ui::Color accentColor;
    ui::View body() const;
};

// The same for iOS 17 and later: no grey disc in the accented rendering mode.
struct ImagePlaceholderViewAccentable {
    static constexpr std::string_view name = "ImagePlaceholderViewAccentable";
    std::string memberName;
    ui::Color accentColor;
    ui::View body(const ui::Environment& environment) const;
};

// The badge of the variant.
ui::View imagePlaceholder(StateVariant variant, std::string memberName, ui::Color accentColor);

} // namespace widget
