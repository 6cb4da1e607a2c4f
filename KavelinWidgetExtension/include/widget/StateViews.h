#pragma once

// The three home-screen widgets' views are one set of views over a table per widget: the names
// its views have in the outlines, its style (colours, fonts and pictures by name), its tap link
// and the layout of its normal state.

#include "widget/DeepLinks.h"
#include "widget/SystemFeatures.h"
#include "widget/WidgetResources.h"

#include "ui/Environment.h"
#include "ui/Font.h"
#include "ui/View.h"

#include <string_view>

namespace widget {

// How a widget draws, by asset and font name.
struct WidgetStyle {
    // The photo ring and the member badge.
    std::string_view accentColor;
    // The value of the small widgets.
    std::string_view valueColor;
    const ui::Font& (*plainValueFont)();
    const ui::Font& (*accentableValueFont)();
    // The corner plus: the tinted "plus" picture of the plain views, the symbol of the
    // accentable ones.
    std::string_view plainPlusColor;
    std::string_view accentablePlusColor;
    // The empty state's prompt and symbol, and its picture in the plain variant.
    std::string_view emptyColor;
    std::string_view emptyImage;

    const ui::Font& valueFont(StateVariant variant) const {
        return variant == StateVariant::plain ? plainValueFont() : accentableValueFont();
    }
};

// The names of a widget's views, as the outlines show them.
struct StateViewNames {
    std::string_view root;
    std::string_view normalState;
    std::string_view normalStateAccentable;
    std::string_view emptyState;
    std::string_view emptyStateAccentable;
};

// A widget's root: by the system's features and the entry's state, the app placeholder, the
// empty state or the normal state, in the variant of the system; the empty and normal states
// carry the widget's tap link with the entry's member id (none when no URL results), and before
// iOS 17 the placeholder and the empty state (over its link) stay visible when the system
// redacts the widget.
template <class Widget> struct WidgetRootView {
    static constexpr std::string_view name = Widget::names.root;
    typename Widget::Entry entry;
    ui::View body(const ui::Environment& environment) const;
};

// The member's values, laid out by the widget's layout.
template <class Widget, StateVariant variant> struct NormalStateView {
    static constexpr std::string_view name =
        variant == StateVariant::plain ? Widget::names.normalState : Widget::names.normalStateAccentable;
    typename Widget::Entry entry;
    ui::View body(const ui::Environment& environment) const;
};

// A plus sign over "Add your first value"; the accentable variant has no background in the
// accented rendering mode and draws the plus as a symbol.
template <class Widget, StateVariant variant> struct EmptyStateView {
    static constexpr std::string_view name =
        variant == StateVariant::plain ? Widget::names.emptyState : Widget::names.emptyStateAccentable;
    ui::View body() const requires(variant == StateVariant::plain);
    ui::View body(const ui::Environment& environment) const requires(variant == StateVariant::accentable);
};

} // namespace widget
