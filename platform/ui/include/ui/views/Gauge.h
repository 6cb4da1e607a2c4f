#pragma once

#include "ui/ViewCore.h"

namespace ui {

// A gauge; its two children are the label and the current-value label (EmptyView when absent).
struct GaugeNode {
    double value = 0;
    double lowerBound = 0;
    double upperBound = 1;
    NodeOutline describe() const;
};

struct ClosedRange {
    double lowerBound = 0;
    double upperBound = 1;
};
// Gauge(value:in:label:currentValueLabel:); pass EmptyView() for a label that is not there.
View Gauge(double value, ClosedRange in, View label, View currentValueLabel);

enum class GaugeStyle { accessoryCircular };
struct GaugeStyleModifier {
    GaugeStyle style;
    void outline(OutlineWriter& writer) const;
};

} // namespace ui
