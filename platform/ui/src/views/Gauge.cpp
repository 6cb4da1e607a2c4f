#include "ui/views/Gauge.h"

#include "ui/OutlineWriter.h"

namespace ui {

NodeOutline GaugeNode::describe() const {
    return {"Gauge(value: " + outlining::number(value) + ", in: " + outlining::number(lowerBound) + "..." +
                outlining::number(upperBound) + ")",
            {},
            {"label: ", "currentValueLabel: "}};
}

View Gauge(double value, ClosedRange in, View label, View currentValueLabel) {
    return View::make(GaugeNode{value, in.lowerBound, in.upperBound},
                      {std::move(label), std::move(currentValueLabel)});
}

void GaugeStyleModifier::outline(OutlineWriter& writer) const {
    writer.line(".gaugeStyle(accessoryCircular)");
}

} // namespace ui
