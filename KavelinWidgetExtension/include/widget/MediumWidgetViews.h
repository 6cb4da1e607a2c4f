#pragma once

#include "widget/Entries.h"

#include "ui/Environment.h"
#include "ui/View.h"

#include <string_view>

namespace widget {

// The medium widget: the member's photo (or badge, a link to add one) beside the blood-oxygen
// and heart-rate values and their ages; a tap anywhere else asks to add values.
struct PulseOxygenMediumWidgetView {
    static constexpr std::string_view name = "PulseOxygenMediumWidgetView";
    PulseOxygenEntry entry;
    ui::View body(const ui::Environment& environment) const;
};

struct PulseOxygenMediumWidgetNormalState {
    static constexpr std::string_view name = "PulseOxygenMediumWidgetNormalState";
    PulseOxygenEntry entry;
    ui::View body(const ui::Environment& environment) const;
};

struct PulseOxygenMediumWidgetNormalStateAccentable {
    static constexpr std::string_view name = "PulseOxygenMediumWidgetNormalStateAccentable";
    PulseOxygenEntry entry;
    ui::View body(const ui::Environment& environment) const;
};

struct PulseOxygenMediumWidgetEmptyState {
    static constexpr std::string_view name = "PulseOxygenMediumWidgetEmptyState";
    ui::View body() const;
};

struct PulseOxygenMediumWidgetEmptyStateAccentable {
    static constexpr std::string_view name = "PulseOxygenMediumWidgetEmptyStateAccentable";
    ui::View body(const ui::Environment& environment) const;
};

} // namespace widget
