#pragma once

#include "ui/ViewCore.h"

namespace ui {

// A gauge; its two children are the label and the current-value label (EmptyView when absent).
struct GaugeNode {
    double value = 0;
    double lowerBound = 0;
    double upperBound = 1;
    NodeOutline describe() const;
    std::unique_ptr<Drawable> makeDrawable(const View& view, const DrawableBuilder& builder,
                                           const Inherited& inherited) const;
};

// The accessory circular gauge: a ring open at the bottom with a knob at the value, the current
// value in its middle and the label in the opening. Its children are the current-value label,
// then the label.
class GaugeDrawable final : public Drawable {
public:
    // fraction: the value within its range, 0 to 1.
    GaugeDrawable(double fraction, std::unique_ptr<Drawable> currentValueLabel,
                  std::unique_ptr<Drawable> label);

    std::string_view name() const override { return "Gauge"; }
    double fraction() const { return fraction_; }
    Size sizeThatFits(Proposal proposal, const LayoutContext& context) const override;
    std::vector<Rect> placeChildren(Rect frame, const LayoutContext& context) const override;
    void paint(GraphicsContext& context, const Placed& placed, const Painter& painter) const override;

private:
    double fraction_;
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
