#pragma once

// The pieces the three home-screen widgets' views share, and the bodies of their named views;
// each widget's source instantiates them for its table.

#include "widget/DeepLinks.h"
#include "widget/PlaceholderViews.h"
#include "widget/StateViews.h"
#include "widget/WidgetViewState.h"

#include "foundation/Date.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/View.h"
#include "widgetkit/WidgetRenderingMode.h"

namespace widget {

// The widget background, left out in the accented rendering mode of the accentable variant.
ui::View widgetBackground(StateVariant variant, widgetkit::WidgetRenderingMode renderingMode);

// The empty state of a widget's style in a variant.
ui::View emptyState(const WidgetStyle& style, StateVariant variant,
                    widgetkit::WidgetRenderingMode renderingMode);

// The member's photo filling an 82-point circle under a ring of the widget's colour. The
// accentable variant keeps the photo's own colours in accented rendering where the system does.
ui::View memberPhoto(const ui::Image& photo, const ui::Color& ringColor, StateVariant variant,
                     const SystemFeatures& features);

// How long ago a value was taken, in "Secondary": the plain variant sets the font on the view,
// the accentable one on the text itself.
ui::View ageText(foundation::Date date, ui::TextAlignment alignment, const ui::Font& font,
                 StateVariant variant);

// The corner plus sign of a side: the "plus" picture tinted before iOS 17, the
// "plus.circle.fill" symbol after, in the style's colour of the variant.
ui::View cornerPlus(const WidgetStyle& style, StateVariant variant, double side);

template <class Widget> ui::View WidgetRootView<Widget>::body(const ui::Environment& environment) const {
    const auto variant = systemFeatures(environment).stateVariant;
    const bool plain = variant == StateVariant::plain;
    if (entry.state == WidgetViewState::placeholder)
        return WrapperView{plain ? ui::View(AppPlaceholderView{}).unredacted()
                                 : ui::View(AppPlaceholderViewAccentable{})};
    ui::View content;
    if (entry.state == WidgetViewState::empty)
        content = plain ? ui::View(EmptyStateView<Widget, StateVariant::plain>{})
                        : ui::View(EmptyStateView<Widget, StateVariant::accentable>{});
    else
        content = plain ? ui::View(NormalStateView<Widget, StateVariant::plain>{entry})
                        : ui::View(NormalStateView<Widget, StateVariant::accentable>{entry});
    if (const auto url = deepLinkURL(Widget::action, entry.id))
        content = content.widgetURL(url->absoluteString());
    if (plain && entry.state == WidgetViewState::empty)
        content = content.unredacted();
    return WrapperView{content};
}

template <class Widget, StateVariant variant>
ui::View NormalStateView<Widget, variant>::body(const ui::Environment& environment) const {
    return Widget::Layout::normalState(entry, Widget::style, variant, systemFeatures(environment));
}

template <class Widget, StateVariant variant>
ui::View EmptyStateView<Widget, variant>::body() const requires(variant == StateVariant::plain) {
    return emptyState(Widget::style, variant, widgetkit::WidgetRenderingMode::fullColor);
}

template <class Widget, StateVariant variant>
ui::View EmptyStateView<Widget, variant>::body(const ui::Environment& environment) const
    requires(variant == StateVariant::accentable) {
    return emptyState(Widget::style, variant, renderingMode(environment));
}

// The named views of one widget, built once in its source.
#define WIDGET_STATE_VIEWS(Widget)                                                                           \
    template struct WidgetRootView<Widget>;                                                                  \
    template struct NormalStateView<Widget, StateVariant::plain>;                                            \
    template struct NormalStateView<Widget, StateVariant::accentable>;                                       \
    template struct EmptyStateView<Widget, StateVariant::plain>;                                             \
    template struct EmptyStateView<Widget, StateVariant::accentable>

} // namespace widget
