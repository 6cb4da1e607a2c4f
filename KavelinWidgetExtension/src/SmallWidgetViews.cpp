/*
 * Lays out the normal state shared by the heart-rate and oxygen small widgets. It shows the
 * member's photo or badge, the value, and a footer with the value's age and a plus in the trailing
 * corner. The plain and accentable variants differ in padding, plus size and accent marking.
 */
#include "widget/SmallWidgetViews.h"

#include "StateViewParts.h"

namespace widget {

using namespace ui;

namespace {

// The age of the value with a plus sign in the trailing corner.
View footer(const foundation::Date& date, const WidgetStyle& style, StateVariant variant) {
    const bool plain = variant == StateVariant::plain;
    View age = ageText(date, TextAlignment::center, regular16(), variant);
    // In the plain variant the age keeps 36 points clear on the trailing side for the 24-point
    // plus laid over the same row.
    age = plain ? age.padding(Edge::leading, 6).padding(Edge::trailing, 36).padding(Edge::bottom, 8)
                : age.padding(Edge::trailing, 8);
    const View plus = cornerPlus(style, variant, plain ? 24 : 27);
    const View row = HStack(VerticalAlignment::center,
                            {Spacer(), plain ? plus.padding(Edge::bottom | Edge::trailing, 8) : plus});
    return ZStack(Alignment::center,
                  {age, plain ? row : row.padding(Edge::bottom | Edge::leading | Edge::trailing, 8)});
}

} // namespace

View SmallWidgetLayout::normalState(const MemberEntry& entry, const WidgetStyle& style, StateVariant variant,
                                    const SystemFeatures& features) {
    const bool plain = variant == StateVariant::plain;
    const auto color = namedColor(style.accentColor);
    // Unlike in the medium widget, the badge here is not wrapped in an add-photo link.
    const View picture = entry.image ? memberPhoto(*entry.image, color, variant, features)
                                     : imagePlaceholder(variant, entry.name, color);
    const View stack = VStack(
        HorizontalAlignment::center, 0,
        {View(WrapperView{picture}).frame(82, 82).padding(Edge::top, plain ? 9 : 8),
         Text(entry.value).font(style.valueFont(variant)).foregroundColor(namedColor(style.valueColor)),
         footer(entry.date, style, variant)});
    if (plain)
        return stack.padding(Edge::top, 9).padding(Edge::bottom, 12);
    return stack.widgetAccentable(true);
}

WIDGET_STATE_VIEWS(HeartRateSmallWidget);
WIDGET_STATE_VIEWS(OxygenSmallWidget);

} // namespace widget
