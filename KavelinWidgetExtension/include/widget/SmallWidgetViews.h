/*
 * Declares the small heart-rate and blood-oxygen widgets as tables for the shared state views.
 * Each table pairs an entry type and SmallWidgetLayout with its view names, style and tap action.
 * The generic WidgetRootView, NormalStateView and EmptyStateView templates read these tables, and
 * the aliases give each instantiation the name its view goes by. The extern template declarations
 * stop every including file from building these instantiations, so exactly one source must
 * instantiate them explicitly.
 */
#pragma once

#include "widget/Entries.h"
#include "widget/StateViews.h"

namespace widget {

// The small heart-rate and blood-oxygen widgets: the member's photo (or badge), the latest
// value and its age; a tap asks to add a value. Both are laid out alike and differ only in
// their style.
struct SmallWidgetLayout {
    // Serves both small widgets. The style supplies the colours and fonts, and the variant picks
    // the plain or accentable font through WidgetStyle::valueFont.
    static ui::View normalState(const MemberEntry& entry, const WidgetStyle& style, StateVariant variant,
                                const SystemFeatures& features);
};

// Every colour and the empty-state picture are "Red".
struct HeartRateSmallWidget {
    using Entry = HeartRateEntry;
    using Layout = SmallWidgetLayout;
    // In order these are the root, normal, normal accentable, empty and empty accentable view
    // names, matching the fields of StateViewNames.
    static constexpr StateViewNames names{"HeartRateSmallWidgetView", "HeartRateSmallWidgetNormalState",
                                          "HeartRateSmallWidgetNormalStateAccentable",
                                          "HeartRateSmallWidgetEmptyState",
                                          "HeartRateSmallWidgetEmptyStateAccentable"};
    // The plain value font is heavyRounded26 and the accentable one heavyRounded24, which is the
    // reverse of the medium widget's pair.
    static constexpr WidgetStyle style{.accentColor = colors::red,
                                       .valueColor = colors::red,
                                       .plainValueFont = heavyRounded26,
                                       .accentableValueFont = heavyRounded24,
                                       .plainPlusColor = colors::red,
                                       .accentablePlusColor = colors::red,
                                       .emptyColor = colors::red,
                                       .emptyImage = images::plusRed};
    // The tap link's path word; the root view adds the entry's member id as the user query item.
    static constexpr DeepLinkAction action = DeepLinkAction::addHeartRate;
};

// Drawn mostly in "Blue", but its plain plus sign stays "Red".
struct OxygenSmallWidget {
    using Entry = OxygenEntry;
    using Layout = SmallWidgetLayout;
    static constexpr StateViewNames names{
        "OxygenSmallWidgetView", "OxygenSmallWidgetNormalState", "OxygenSmallWidgetNormalStateAccentable",
        "OxygenSmallWidgetEmptyState", "OxygenSmallWidgetEmptyStateAccentable"};
    // Both variants use heavyRounded28, so valueFont returns the same font whatever the variant.
    // Only plainPlusColor departs from "Blue".
    static constexpr WidgetStyle style{.accentColor = colors::blue,
                                       .valueColor = colors::blue,
                                       .plainValueFont = heavyRounded28,
                                       .accentableValueFont = heavyRounded28,
                                       .plainPlusColor = colors::red,
                                       .accentablePlusColor = colors::blue,
                                       .emptyColor = colors::blue,
                                       .emptyImage = images::plusBlue};
    // Its own action, so a tap on this widget asks for a blood-oxygen value rather than a
    // heart-rate one.
    static constexpr DeepLinkAction action = DeepLinkAction::addOxygen;
};

using HeartRateSmallWidgetView = WidgetRootView<HeartRateSmallWidget>;
using HeartRateSmallWidgetNormalState = NormalStateView<HeartRateSmallWidget, StateVariant::plain>;
using HeartRateSmallWidgetNormalStateAccentable =
    NormalStateView<HeartRateSmallWidget, StateVariant::accentable>;
using HeartRateSmallWidgetEmptyState = EmptyStateView<HeartRateSmallWidget, StateVariant::plain>;
using HeartRateSmallWidgetEmptyStateAccentable =
    EmptyStateView<HeartRateSmallWidget, StateVariant::accentable>;

using OxygenSmallWidgetView = WidgetRootView<OxygenSmallWidget>;
using OxygenSmallWidgetNormalState = NormalStateView<OxygenSmallWidget, StateVariant::plain>;
using OxygenSmallWidgetNormalStateAccentable = NormalStateView<OxygenSmallWidget, StateVariant::accentable>;
using OxygenSmallWidgetEmptyState = EmptyStateView<OxygenSmallWidget, StateVariant::plain>;
using OxygenSmallWidgetEmptyStateAccentable = EmptyStateView<OxygenSmallWidget, StateVariant::accentable>;

// Each widget needs five instantiations: its root view plus the plain and accentable variants of
// its normal and empty states.
extern template struct WidgetRootView<HeartRateSmallWidget>;
extern template struct NormalStateView<HeartRateSmallWidget, StateVariant::plain>;
extern template struct NormalStateView<HeartRateSmallWidget, StateVariant::accentable>;
extern template struct EmptyStateView<HeartRateSmallWidget, StateVariant::plain>;
extern template struct EmptyStateView<HeartRateSmallWidget, StateVariant::accentable>;
// The oxygen widget's five match the heart-rate widget's set one for one, so adding a view type
// means adding it to both sets.
extern template struct WidgetRootView<OxygenSmallWidget>;
extern template struct NormalStateView<OxygenSmallWidget, StateVariant::plain>;
extern template struct NormalStateView<OxygenSmallWidget, StateVariant::accentable>;
extern template struct EmptyStateView<OxygenSmallWidget, StateVariant::plain>;
extern template struct EmptyStateView<OxygenSmallWidget, StateVariant::accentable>;

} // namespace widget
