#include "widget/MediumWidgetViews.h"

#include "StateViewParts.h"
#include "widget/WidgetResources.h"

#include "ui/Text.h"
#include "widgetkit/WidgetFamily.h"
#include "widgetkit/WidgetRenderingMode.h"

namespace widget {

using namespace ui;

namespace {

struct MediumWidgetViews {
    using Entry = PulseOxygenEntry;
    using EmptyState = PulseOxygenMediumWidgetEmptyState;
    using EmptyStateAccentable = PulseOxygenMediumWidgetEmptyStateAccentable;
    using NormalState = PulseOxygenMediumWidgetNormalState;
    using NormalStateAccentable = PulseOxygenMediumWidgetNormalStateAccentable;
    static constexpr auto action = DeepLinkAction::addPulseOxygen;
};

// How long ago a value was taken; an empty row when its time is unknown.
View ageRow(const std::optional<foundation::Date>& date, StateVariant variant) {
    if (!date)
        return WrapperView{HStack(VerticalAlignment::center, {Spacer()})};
    const auto secondary = namedColor(colors::secondary);
    const Text age(*date, Text::DateStyle::relative);
    if (variant == StateVariant::plain)
        return WrapperView{View(age)
                               .multilineTextAlignment(TextAlignment::leading)
                               .font(regular16().monospacedDigit())
                               .foregroundColor(secondary)
                               .padding(Edge::trailing, 1)};
    return WrapperView{View(age.font(regular16()))
                           .multilineTextAlignment(TextAlignment::leading)
                           .foregroundColor(secondary)};
}

// A value's title, the value as the phone app wrote it, and its age.
View valueColumn(LocalizedKey title, const std::string& value, const std::optional<foundation::Date>& date,
                 std::string_view colorName, StateVariant variant) {
    const auto color = namedColor(colorName);
    const auto& valueFont = variant == StateVariant::plain ? heavyRounded24() : heavyRounded26();
    return VStack(HorizontalAlignment::leading,
                  {Text(localizedText(title)).font(medium18()).foregroundColor(color),
                   Text(value).font(valueFont).foregroundColor(color), ageRow(date, variant)});
}

// The photo, or the member badge as the link that asks for one.
View memberPicture(const PulseOxygenEntry& entry, StateVariant variant, int iOSMajorVersion) {
    const auto blue = namedColor(colors::blue);
    if (entry.image)
        return memberPhoto(*entry.image, blue, variant, iOSMajorVersion);
    auto badge = imagePlaceholder(variant, entry.name, blue);
    if (const auto url = addPhotoURL(entry.id))
        return Link(url->absoluteString(), std::move(badge));
    return badge;
}

View cornerPlus(StateVariant variant) {
    const auto red = namedColor(colors::red);
    if (variant == StateVariant::plain)
        return namedImage(images::plus)
            .renderingMode(TemplateRenderingMode::template_)
            .resizable()
            .foregroundColor(red)
            .frame(24, 24)
            .padding(Edge::bottom, 12);
    return systemSymbol(symbols::plusCircleFill).resizable().frame(33, 33).foregroundStyle(red);
}

View normalState(const PulseOxygenEntry& entry, StateVariant variant, int iOSMajorVersion) {
    const bool plain = variant == StateVariant::plain;
    const View stack =
        ZStack(Alignment::center,
               {HStack(VerticalAlignment::center, plain ? 8 : 10,
                       {View(WrapperView{memberPicture(entry, variant, iOSMajorVersion)}).frame(82, 82),
                        valueColumn(LocalizedKey::commonSPO2, entry.oxygenValue, entry.oxygenDate,
                                    colors::blue, variant),
                        valueColumn(LocalizedKey::commonHR, entry.heartRatevalue, entry.heartRateDate,
                                    colors::red, variant)}),
                VStack(HorizontalAlignment::center,
                       {Spacer(), HStack(VerticalAlignment::center, {Spacer(), cornerPlus(variant)})})});
    if (plain)
        return stack.padding(EdgeSet::horizontal, 12);
    return stack.padding(EdgeSet::all, 12).widgetAccentable(true);
}

} // namespace

View PulseOxygenMediumWidgetView::body(const Environment& environment) const {
    return widgetRoot<MediumWidgetViews>(entry, environment[widgetkit::iOSMajorVersionKey]);
}

View PulseOxygenMediumWidgetNormalState::body(const Environment& environment) const {
    return normalState(entry, StateVariant::plain, environment[widgetkit::iOSMajorVersionKey]);
}

View PulseOxygenMediumWidgetNormalStateAccentable::body(const Environment& environment) const {
    return normalState(entry, StateVariant::accentable, environment[widgetkit::iOSMajorVersionKey]);
}

View PulseOxygenMediumWidgetEmptyState::body() const {
    return emptyState(redEmptyState, StateVariant::plain, widgetkit::WidgetRenderingMode::fullColor);
}

View PulseOxygenMediumWidgetEmptyStateAccentable::body(const Environment& environment) const {
    return emptyState(redEmptyState, StateVariant::accentable,
                      environment[widgetkit::widgetRenderingModeKey]);
}

} // namespace widget
