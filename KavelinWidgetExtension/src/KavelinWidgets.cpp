/*
 * Builds the configurations of the three member widgets and the views that draw their entries.
 * Each widget's body picks its families and the system features for the iOS major version.
 * memberWidget then joins a fresh provider, the entry view wrapped on the background colour, the
 * cached title and description, and the families. KavelinWidgets returns the three configurations
 * in the order oxygen, heart rate, pulse-oxygen.
 */
#include "widget/KavelinWidgets.h"

#include "widget/LockScreenViews.h"
#include "widget/MediumWidgetViews.h"
#include "widget/SmallWidgetViews.h"
#include "widget/SystemFeatures.h"
#include "widget/TimelineProviders.h"
#include "widget/WidgetResources.h"

#include "ui/Geometry.h"

#include <memory>

namespace widget {

using widgetkit::WidgetFamily;

namespace {

// A title or description, looked up the first time a widget needs it and then kept for the
// life of the process.
template <LocalizedKey key> const std::string& widgetText() {
    // Each instantiation of the template holds its own static, so the lookup runs once per key and
    // a later language change is not seen while the process lives.
    static const std::string text = localizedText(key);
    return text;
}

// What the three widgets share: the configuration intent, the content on the "Background"
// colour (the container background from iOS 17 on, a plain background before), the title and
// description, the families, and from iOS 17 on no content margins.
template <class Provider, LocalizedKey title, LocalizedKey description, class Content>
widgetkit::WidgetConfiguration memberWidget(std::string kind, Content content,
                                            std::vector<WidgetFamily> families,
                                            const SystemFeatures& features) {
    // Only the flag is captured, not the whole features value; the wrapper picks between the iOS
    // 17 container background and a plain background for every entry it draws.
    auto onBackground = [content = std::move(content), containerBackground = features.containerBackground](
                            const typename Provider::Entry& entry) {
        const ui::View view = content(entry);
        if (containerBackground)
            return view.containerBackground(widgetkit::ContainerBackgroundPlacement::widget,
                                            ui::Alignment::center, namedColor(colors::background));
        return view.background(namedColor(colors::background), ui::Alignment::center);
    };
    auto configuration = widgetkit::IntentConfiguration<SelectFamilyMemberIntent>(
                             std::move(kind), std::make_shared<const Provider>(), std::move(onBackground))
                             .configurationDisplayName(widgetText<title>())
                             .description(widgetText<description>())
                             .supportedFamilies(std::move(families));
    // Margins are turned off only where the container background is used; before that the content
    // keeps the default margins.
    if (features.containerBackground)
        configuration = configuration.contentMarginsDisabled();
    return configuration;
}

} // namespace

// The environment is not read: every family gets the small view, and the widget lists only
// systemSmall.
ui::View HeartRateWidgetEntryView::body(const ui::Environment&) const {
    return HeartRateSmallWidgetView{entry};
}

ui::View OxygenWidgetEntryView::body(const ui::Environment& environment) const {
    // Without lock-screen families the circular and rectangular cases draw nothing; the inline
    // case draws regardless, because OxygenWidget lists it only when the flag is set.
    const bool lockScreen = systemFeatures(environment).lockScreenFamilies;
    switch (widgetFamily(environment)) {
    case WidgetFamily::accessoryCircular:
        return lockScreen ? ui::View(AccessoryCircularView{entry}) : ui::EmptyView();
    case WidgetFamily::accessoryRectangular: {
        if (!lockScreen)
            return ui::EmptyView();
        // A fresh formatter for each body call, with short date and short time styles, used for
        // the last line of the rectangular view.
        foundation::DateFormatter formatter;
        formatter.setDateStyle(foundation::DateFormatter::Style::shortStyle);
        formatter.setTimeStyle(foundation::DateFormatter::Style::shortStyle);
        return AccessoryRectangularView{entry, std::move(formatter)};
    }
    case WidgetFamily::accessoryInline:
        return AccessoryInlineView{entry};
    // systemSmall and every other family fall back to the small oxygen view.
    default:
        return OxygenSmallWidgetView{entry};
    }
}

widgetkit::WidgetConfiguration OxygenWidget::body(int iOSMajorVersion) const {
    const auto features = systemFeatures(iOSMajorVersion);
    // Lock-screen families are offered only when the system features allow them; otherwise the
    // widget is small only.
    auto families =
        features.lockScreenFamilies
            ? std::vector<WidgetFamily>{WidgetFamily::systemSmall, WidgetFamily::accessoryInline,
                                        WidgetFamily::accessoryRectangular, WidgetFamily::accessoryCircular}
            : std::vector<WidgetFamily>{WidgetFamily::systemSmall};
    return memberWidget<OxygenTimelineProvider, LocalizedKey::oxygenWidgetTitle,
                        LocalizedKey::oxygenWidgetDescription>(
        kind, [](const OxygenEntry& entry) { return ui::View(OxygenWidgetEntryView{entry}); },
        std::move(families), features);
}

widgetkit::WidgetConfiguration HeartRateWidget::body(int iOSMajorVersion) const {
    return memberWidget<HeartRateTimelineProvider, LocalizedKey::heartRateWidgetTitle,
                        LocalizedKey::heartRateWidgetDescription>(
        kind, [](const HeartRateEntry& entry) { return ui::View(HeartRateWidgetEntryView{entry}); },
        {WidgetFamily::systemSmall}, systemFeatures(iOSMajorVersion));
}

widgetkit::WidgetConfiguration PulseOxygenWidget::body(int iOSMajorVersion) const {
    return memberWidget<PulseOxygenTimelineProvider, LocalizedKey::pulseOxygenWidgetTitle,
                        LocalizedKey::pulseOxygenWidgetDescription>(
        kind, [](const PulseOxygenEntry& entry) { return ui::View(PulseOxygenMediumWidgetView{entry}); },
        {WidgetFamily::systemMedium}, systemFeatures(iOSMajorVersion));
}

std::vector<widgetkit::WidgetConfiguration> KavelinWidgets::body(int iOSMajorVersion) const {
    return {OxygenWidget{}.body(iOSMajorVersion), HeartRateWidget{}.body(iOSMajorVersion),
            PulseOxygenWidget{}.body(iOSMajorVersion)};
}

} // namespace widget
