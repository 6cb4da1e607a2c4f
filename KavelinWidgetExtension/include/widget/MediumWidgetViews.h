#pragma once

#include "widget/Entries.h"
#include "widget/StateViews.h"

namespace widget {

// The medium widget: the member's photo (or badge, a link to add one) beside the blood-oxygen
// and heart-rate values and their ages; a tap anywhere else asks to add values.
struct MediumWidgetLayout {
    static ui::View normalState(const PulseOxygenEntry& entry, const WidgetStyle& style, StateVariant variant,
                                const SystemFeatures& features);
};

// The blood-oxygen column and the ring in "Blue", the heart-rate column and the plus in "Red".
struct PulseOxygenMediumWidget {
    using Entry = PulseOxygenEntry;
    using Layout = MediumWidgetLayout;
    static constexpr StateViewNames names{"PulseOxygenMediumWidgetView", "PulseOxygenMediumWidgetNormalState",
                                          "PulseOxygenMediumWidgetNormalStateAccentable",
                                          "PulseOxygenMediumWidgetEmptyState",
                                          "PulseOxygenMediumWidgetEmptyStateAccentable"};
    static constexpr WidgetStyle style{.accentColor = colors::blue,
                                       .valueColor = colors::blue,
                                       .plainValueFont = heavyRounded24,
                                       .accentableValueFont = heavyRounded26,
                                       .plainPlusColor = colors::red,
                                       .accentablePlusColor = colors::red,
                                       .emptyColor = colors::red,
                                       .emptyImage = images::plusRed};
    // The second column's colour.
    static constexpr std::string_view heartRateColor = colors::red;
    static constexpr DeepLinkAction action = DeepLinkAction::addPulseOxygen;
};

using PulseOxygenMediumWidgetView = WidgetRootView<PulseOxygenMediumWidget>;
using PulseOxygenMediumWidgetNormalState = NormalStateView<PulseOxygenMediumWidget, StateVariant::plain>;
using PulseOxygenMediumWidgetNormalStateAccentable =
    NormalStateView<PulseOxygenMediumWidget, StateVariant::accentable>;
using PulseOxygenMediumWidgetEmptyState = EmptyStateView<PulseOxygenMediumWidget, StateVariant::plain>;
using PulseOxygenMediumWidgetEmptyStateAccentable =
    EmptyStateView<PulseOxygenMediumWidget, StateVariant::accentable>;

extern template struct WidgetRootView<PulseOxygenMediumWidget>;
extern template struct NormalStateView<PulseOxygenMediumWidget, StateVariant::plain>;
extern template struct NormalStateView<PulseOxygenMediumWidget, StateVariant::accentable>;
extern template struct EmptyStateView<PulseOxygenMediumWidget, StateVariant::plain>;
extern template struct EmptyStateView<PulseOxygenMediumWidget, StateVariant::accentable>;

} // namespace widget
