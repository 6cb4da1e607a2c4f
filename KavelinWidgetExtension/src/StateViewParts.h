#pragma once

// The pieces the three home-screen widgets' state views share: the root choice with its tap
// link, the empty state, and the member photo under its ring.

#include "widget/DeepLinks.h"
#include "widget/PlaceholderViews.h"
#include "widget/WidgetViewState.h"

#include "ui/Image.h"
#include "ui/View.h"
#include "widgetkit/WidgetRenderingMode.h"

#include <string_view>

namespace widget {

// What differs between the empty states: the medium and heart-rate widgets draw in "Red" with
// the picture "plusRed", the blood-oxygen widget in "Blue" with "plusBlue".
struct EmptyStateStyle {
    std::string_view color;
    std::string_view image;
};

inline constexpr EmptyStateStyle redEmptyState{"Red", "plusRed"};
inline constexpr EmptyStateStyle blueEmptyState{"Blue", "plusBlue"};

// A plus sign over "Add your first value"; the accentable variant has no background in the
// accented rendering mode and draws the plus as a symbol.
ui::View emptyState(const EmptyStateStyle& style, StateVariant variant,
                    widgetkit::WidgetRenderingMode renderingMode);

// The member's photo filling an 82-point circle under a ring of the widget's colour. The
// accentable variant keeps the photo's own colours in accented rendering from iOS 18 on.
ui::View memberPhoto(const ui::Image& photo, const ui::Color& ringColor, StateVariant variant,
                     int iOSMajorVersion);

// The root of a home-screen widget: by system version, then by the entry's state, the app
// placeholder, the empty state or the normal state, in the variant of the system; the empty and
// normal states carry the widget's tap link with the entry's member id (none when no URL
// results), and before iOS 17 the placeholder and the empty state (over its link) stay visible
// when the system redacts the widget. Views names the widget's state views and its link action.
template <class Views> ui::View widgetRoot(const typename Views::Entry& entry, int iOSMajorVersion) {
    const auto variant = stateVariant(iOSMajorVersion);
    const bool plain = variant == StateVariant::plain;
    if (entry.state == WidgetViewState::placeholder)
        return WrapperView{plain ? ui::View(AppPlaceholderView{}).unredacted()
                                 : ui::View(AppPlaceholderViewAccentable{})};
    ui::View content;
    if (entry.state == WidgetViewState::empty)
        content =
            plain ? ui::View(typename Views::EmptyState{}) : ui::View(typename Views::EmptyStateAccentable{});
    else
        content = plain ? ui::View(typename Views::NormalState{entry})
                        : ui::View(typename Views::NormalStateAccentable{entry});
    if (const auto url = deepLinkURL(Views::action, entry.id))
        content = content.widgetURL(url->absoluteString());
    if (plain && entry.state == WidgetViewState::empty)
        content = content.unredacted();
    return WrapperView{content};
}

} // namespace widget
