/*
 * Draws the oxygen widget's three lock-screen accessories from an entry: an inline line, a
 * rectangular block of value, title and date, and a circular gauge. Texts come from the
 * extension's table through localizedText, and the gauge reads the value text as a number.
 */
#include "widget/LockScreenViews.h"

#include "widget/WidgetResources.h"

#include "foundation/LenientNumber.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace widget {

using namespace ui;

namespace {

// The lungs symbol and the value, then the given pieces: a key of the view framework whose
// table entry (none in ours) may reorder them.
Text symbolAndValueLine(const std::string& value) {
    return Text(LocalizedStringKey{systemSymbol(symbols::lungsFill), " ", interpolated(value)});
}

} // namespace

View AccessoryInlineView::body() const {
    return Text(LocalizedStringKey{systemSymbol(symbols::lungsFill), " ", interpolated(entry.value), " ",
                                   Text(localizedText(LocalizedKey::commonBloodOxygen))});
}

View AccessoryRectangularView::body() const {
    const auto semibold = Font::Weight::semibold;
    // Only a normal entry shows the date of its value, through the formatter the entry view
    // supplied; the placeholder and empty states show the no-data text instead.
    const bool normal = entry.state == WidgetViewState::normal;
    const std::string lastLine =
        normal ? dateFormatter.stringFromDate(entry.date) : localizedText(LocalizedKey::commonNoData);
    return VStack(
               HorizontalAlignment::leading,
               {symbolAndValueLine(entry.value).fontWeight(semibold),
                View(Text(localizedText(LocalizedKey::commonBloodOxygen)).fontWeight(semibold)).opacity(0.5),
                View(Text(lastLine).fontWeight(semibold)).opacity(0.5)})
        .frame(
            FlexibleFrame{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

View AccessoryCircularView::body() const {
    const bool normal = entry.state == WidgetViewState::normal;
    // A normal entry shows the symbol as the gauge label and the value in the centre. Otherwise
    // there is no label, and the symbol, 25 points wide, fills the centre.
    const View label = normal ? View(systemSymbol(symbols::lungsFill)) : EmptyView();
    const View currentValueLabel =
        normal ? View(Text(entry.value))
               : systemSymbol(symbols::lungsFill).resizable().scaledToFit().frame(25, std::nullopt);
    return Gauge(gaugeValue(entry.value), {gaugeLowerBound, gaugeUpperBound}, label, currentValueLabel)
        .gaugeStyle(GaugeStyle::accessoryCircular);
}

double gaugeValue(std::string_view valueText) {
    return foundation::doubleValue(valueText);
}

} // namespace widget
