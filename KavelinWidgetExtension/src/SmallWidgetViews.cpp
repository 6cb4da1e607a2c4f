#include "widget/SmallWidgetViews.h"

#include "StateViewParts.h"
#include "widget/WidgetResources.h"

#include "ui/Text.h"
#include "widgetkit/WidgetFamily.h"
#include "widgetkit/WidgetRenderingMode.h"

namespace widget {

using namespace ui;

namespace {

// Where the two small widgets differ.
struct SmallWidgetStyle {
    // The value, the photo ring, the badge and the accentable plus sign.
    std::string_view color;
    // The plain normal state's plus sign: "Red" in both widgets.
    std::string_view plainPlusColor;
    const Font& (*plainValueFont)();
    const Font& (*accentableValueFont)();
    EmptyStateStyle emptyState;
};

constexpr SmallWidgetStyle heartRateStyle{"Red", "Red", heavyRounded26, heavyRounded24, redEmptyState};
constexpr SmallWidgetStyle oxygenStyle{"Blue", "Red", heavyRounded28, heavyRounded28, blueEmptyState};

// The age of the value with a plus sign in the trailing corner.
View footer(const foundation::Date& date, const SmallWidgetStyle& style, StateVariant variant) {
    const auto secondary = namedColor(colors::secondary);
    const Text age(date, Text::DateStyle::relative);
    if (variant == StateVariant::plain)
        return ZStack(Alignment::center,
                      {View(age)
                           .multilineTextAlignment(TextAlignment::center)
                           .font(regular16())
                           .foregroundColor(secondary)
                           .padding(Edge::leading, 6)
                           .padding(Edge::trailing, 36)
                           .padding(Edge::bottom, 8),
                       HStack(VerticalAlignment::center,
                              {Spacer(), namedImage(images::plus)
                                             .renderingMode(TemplateRenderingMode::template_)
                                             .resizable()
                                             .foregroundColor(namedColor(style.plainPlusColor))
                                             .frame(24, 24)
                                             .padding(Edge::bottom | Edge::trailing, 8)})});
    return ZStack(Alignment::center, {View(age.font(regular16()))
                                          .multilineTextAlignment(TextAlignment::center)
                                          .foregroundColor(secondary)
                                          .padding(Edge::trailing, 8),
                                      HStack(VerticalAlignment::center,
                                             {Spacer(), systemSymbol(symbols::plusCircleFill)
                                                            .resizable()
                                                            .frame(27, 27)
                                                            .foregroundStyle(namedColor(style.color))})
                                          .padding(Edge::bottom | Edge::leading | Edge::trailing, 8)});
}

template <class Entry>
View normalState(const Entry& entry, const SmallWidgetStyle& style, StateVariant variant,
                 int iOSMajorVersion) {
    const bool plain = variant == StateVariant::plain;
    const auto color = namedColor(style.color);
    const View picture = entry.image ? memberPhoto(*entry.image, color, variant, iOSMajorVersion)
                                     : imagePlaceholder(variant, entry.name, color);
    const View stack = VStack(HorizontalAlignment::center, 0,
                              {View(WrapperView{picture}).frame(82, 82).padding(Edge::top, plain ? 9 : 8),
                               Text(entry.value)
                                   .font(plain ? style.plainValueFont() : style.accentableValueFont())
                                   .foregroundColor(color),
                               footer(entry.date, style, variant)});
    if (plain)
        return stack.padding(Edge::top, 9).padding(Edge::bottom, 12);
    return stack.widgetAccentable(true);
}

struct HeartRateViews {
    using Entry = HeartRateEntry;
    using EmptyState = HeartRateSmallWidgetEmptyState;
    using EmptyStateAccentable = HeartRateSmallWidgetEmptyStateAccentable;
    using NormalState = HeartRateSmallWidgetNormalState;
    using NormalStateAccentable = HeartRateSmallWidgetNormalStateAccentable;
    static constexpr auto action = DeepLinkAction::addHeartRate;
};

struct OxygenViews {
    using Entry = OxygenEntry;
    using EmptyState = OxygenSmallWidgetEmptyState;
    using EmptyStateAccentable = OxygenSmallWidgetEmptyStateAccentable;
    using NormalState = OxygenSmallWidgetNormalState;
    using NormalStateAccentable = OxygenSmallWidgetNormalStateAccentable;
    static constexpr auto action = DeepLinkAction::addOxygen;
};

} // namespace

View HeartRateSmallWidgetView::body(const Environment& environment) const {
    return widgetRoot<HeartRateViews>(entry, environment[widgetkit::iOSMajorVersionKey]);
}

View HeartRateSmallWidgetNormalState::body(const Environment& environment) const {
    return normalState(entry, heartRateStyle, StateVariant::plain,
                       environment[widgetkit::iOSMajorVersionKey]);
}

View HeartRateSmallWidgetNormalStateAccentable::body(const Environment& environment) const {
    return normalState(entry, heartRateStyle, StateVariant::accentable,
                       environment[widgetkit::iOSMajorVersionKey]);
}

View HeartRateSmallWidgetEmptyState::body() const {
    return emptyState(heartRateStyle.emptyState, StateVariant::plain,
                      widgetkit::WidgetRenderingMode::fullColor);
}

View HeartRateSmallWidgetEmptyStateAccentable::body(const Environment& environment) const {
    return emptyState(heartRateStyle.emptyState, StateVariant::accentable,
                      environment[widgetkit::widgetRenderingModeKey]);
}

View OxygenSmallWidgetView::body(const Environment& environment) const {
    return widgetRoot<OxygenViews>(entry, environment[widgetkit::iOSMajorVersionKey]);
}

View OxygenSmallWidgetNormalState::body(const Environment& environment) const {
    return normalState(entry, oxygenStyle, StateVariant::plain, environment[widgetkit::iOSMajorVersionKey]);
}

View OxygenSmallWidgetNormalStateAccentable::body(const Environment& environment) const {
    return normalState(entry, oxygenStyle, StateVariant::accentable,
                       environment[widgetkit::iOSMajorVersionKey]);
}

View OxygenSmallWidgetEmptyState::body() const {
    return emptyState(oxygenStyle.emptyState, StateVariant::plain, widgetkit::WidgetRenderingMode::fullColor);
}

View OxygenSmallWidgetEmptyStateAccentable::body(const Environment& environment) const {
    return emptyState(oxygenStyle.emptyState, StateVariant::accentable,
                      environment[widgetkit::widgetRenderingModeKey]);
}

} // namespace widget
