#pragma once

#include "widget/Entries.h"

#include "foundation/DateFormatter.h"
#include "ui/View.h"

#include <string_view>

namespace widget {

// The blood-oxygen widget on the lock screen. No links, no photo, no rendering-mode switch.

// One line: the lungs symbol, the value and "Blood Oxygen".
struct AccessoryInlineView {
    static constexpr std::string_view name = "AccessoryInlineView";
    OxygenEntry entry;
    ui::View body() const;
};

// Three lines in the top-leading corner: the symbol with the value, "Blood Oxygen", and the time
// of the value (or "No data" before there is one).
struct AccessoryRectangularView {
    static constexpr std::string_view name = "AccessoryRectangularView";
    OxygenEntry entry;
    foundation::DateFormatter dateFormatter;
    ui::View body() const;
};

// A circular gauge of the value within 85...100.
struct AccessoryCircularView {
    static constexpr std::string_view name = "AccessoryCircularView";
    OxygenEntry entry;
    ui::View body() const;
};

inline constexpr double gaugeLowerBound = 85;
inline constexpr double gaugeUpperBound = 100;

// The value text as the gauge reads it: the leading number, 0 when there is none ("97%" reads
// 97, "abc" and "" read 0).
double gaugeValue(std::string_view valueText);

} // namespace widget
