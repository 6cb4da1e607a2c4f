/*
 * Lays out the pulse-oxygen widget's normal state. The member's picture sits beside an oxygen
 * column and a heart-rate column, each with a title, a value and an age, and a plus sign is laid
 * over the bottom-trailing corner. The plain and accentable variants differ in spacing, padding,
 * plus size and whether the stack is marked accentable.
 */
#include "widget/MediumWidgetViews.h"

#include "StateViewParts.h"

namespace widget {

using namespace ui;

namespace {

// How long ago a value was taken; an empty row when its time is unknown.
View ageRow(const std::optional<foundation::Date>& date, StateVariant variant) {
    // The spacer-only row keeps the column's third row in place when the time is unknown.
    if (!date)
        return WrapperView{HStack(VerticalAlignment::center, {Spacer()})};
    const bool plain = variant == StateVariant::plain;
    // The plain variant uses monospaced digits for the age.
    const View age =
        ageText(*date, TextAlignment::leading, plain ? regular16().monospacedDigit() : regular16(), variant);
    return WrapperView{plain ? age.padding(Edge::trailing, 1) : age};
}

// A value's title, the value as the phone app wrote it, and its age.
struct Column {
    LocalizedKey title;
    const std::string& value;
    const std::optional<foundation::Date>& date;
    std::string_view color;
};

View valueColumn(const Column& column, const WidgetStyle& style, StateVariant variant) {
    const auto color = namedColor(column.color);
    return VStack(HorizontalAlignment::leading,
                  {Text(localizedText(column.title)).font(medium18()).foregroundColor(color),
                   Text(column.value).font(style.valueFont(variant)).foregroundColor(color),
                   ageRow(column.date, variant)});
}

// The photo, or the member badge as the link that asks for one.
View memberPicture(const PulseOxygenEntry& entry, const WidgetStyle& style, StateVariant variant,
                   const SystemFeatures& features) {
    const auto ring = namedColor(style.accentColor);
    if (entry.image)
        return memberPhoto(*entry.image, ring, variant, features);
    auto badge = imagePlaceholder(variant, entry.name, ring);
    // When addPhotoURL gives no URL, the badge is shown without a link.
    if (const auto url = addPhotoURL(entry.id))
        return Link(url->absoluteString(), std::move(badge));
    return badge;
}

} // namespace

View MediumWidgetLayout::normalState(const PulseOxygenEntry& entry, const WidgetStyle& style,
                                     StateVariant variant, const SystemFeatures& features) {
    const bool plain = variant == StateVariant::plain;
    // Oxygen uses the style's value colour; heart rate uses the widget's fixed heart-rate colour.
    const Column columns[] = {
        {LocalizedKey::commonSPO2, entry.oxygenValue, entry.oxygenDate, style.valueColor},
        {LocalizedKey::commonHR, entry.heartRatevalue, entry.heartRateDate,
         PulseOxygenMediumWidget::heartRateColor}};
    const View plus =
        plain ? cornerPlus(style, variant, 24).padding(Edge::bottom, 12) : cornerPlus(style, variant, 33);
    // The spacers in the overlaid VStack and HStack push the plus into the bottom-trailing corner
    // above the row.
    const View stack =
        ZStack(Alignment::center,
               {HStack(VerticalAlignment::center, plain ? 8 : 10,
                       {View(WrapperView{memberPicture(entry, style, variant, features)}).frame(82, 82),
                        valueColumn(columns[0], style, variant), valueColumn(columns[1], style, variant)}),
                VStack(HorizontalAlignment::center,
                       {Spacer(), HStack(VerticalAlignment::center, {Spacer(), plus})})});
    if (plain)
        return stack.padding(EdgeSet::horizontal, 12);
    return stack.padding(EdgeSet::all, 12).widgetAccentable(true);
}

WIDGET_STATE_VIEWS(PulseOxygenMediumWidget);

} // namespace widget
