/*
 * Checks the widget extension as a whole: which three widgets it offers for an iOS major version,
 * that each widget's content sits on the "Background" colour, and which custom view each entry
 * view picks for a family and version. Each test builds a widgetkit::WidgetExtension or an
 * environment from a version and family, resolves the views, and reads the result through the
 * queries of ViewQueries.h. Widget order matters, because the first test compares the offered
 * widgets by index against a fixed list.
 */
#include "ViewQueries.h"

#include "widget/KavelinWidgets.h"

#include "widgetkit/WidgetBundle.h"

#include <gtest/gtest.h>

namespace widget {
namespace {

using namespace widget::testing;
using widgetkit::WidgetFamily;

TEST(WidgetBundleTest, OffersTheThreeWidgetsWithTheirSettings) {
    // Per iOS version, the families the oxygen widget supports and whether content margins are
    // disabled; the other two widgets keep one fixed family each.
    struct Case {
        int iOS;
        std::vector<WidgetFamily> oxygenFamilies;
        bool marginsDisabled;
    };
    // Version 15 offers the oxygen widget as systemSmall only, 16 adds the three accessory
    // families, and 17 keeps them and also disables content margins for all three widgets.
    const Case cases[] = {
        {15, {WidgetFamily::systemSmall}, false},
        {16,
         {WidgetFamily::systemSmall, WidgetFamily::accessoryInline, WidgetFamily::accessoryRectangular,
          WidgetFamily::accessoryCircular},
         false},
        {17,
         {WidgetFamily::systemSmall, WidgetFamily::accessoryInline, WidgetFamily::accessoryRectangular,
          WidgetFamily::accessoryCircular},
         true},
    };
    for (const auto& c : cases) {
        const widgetkit::WidgetExtension extension(KavelinWidgets{}, c.iOS);
        const auto& widgets = extension.widgets();
        // ASSERT ends this test if the count differs, so the indexed loop below never reads past
        // the vector.
        ASSERT_EQ(widgets.size(), 3u);
        const widgetkit::WidgetSettings expected[] = {
            {"OxygenWidget", "SelectFamilyMemberIntent", "Blood Oxygen level",
             "The widget shows the latest blood oxygen level value", c.oxygenFamilies, c.marginsDisabled},
            {"HeartRateWidget",
             "SelectFamilyMemberIntent",
             "Heart Rate",
             "The widget shows the latest heart rate value",
             {WidgetFamily::systemSmall},
             c.marginsDisabled},
            {"PulseOxygenWidget",
             "SelectFamilyMemberIntent",
             "Heart Rate and SpO₂",
             "The widget shows both of the last values",
             {WidgetFamily::systemMedium},
             c.marginsDisabled},
        };
        // Fields are compared one by one rather than as whole structs, so a failure names the
        // field, and the trace adds the version and kind.
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& settings = widgets[i].settings();
            SCOPED_TRACE("iOS " + std::to_string(c.iOS) + " " + settings.kind);
            EXPECT_EQ(settings.kind, expected[i].kind);
            EXPECT_EQ(settings.intentClassName, expected[i].intentClassName);
            EXPECT_EQ(settings.displayName, expected[i].displayName);
            EXPECT_EQ(settings.description, expected[i].description);
            EXPECT_EQ(settings.supportedFamilies, expected[i].supportedFamilies);
            EXPECT_EQ(settings.contentMarginsDisabled, expected[i].contentMarginsDisabled);
        }
    }
}

// The content of every widget goes on "Background": the container background from iOS 17 on,
// a plain background of the content before.
TEST(WidgetBundleTest, PutsTheContentOnTheBackgroundColour) {
    // Versions 16 and 17 fall on either side of the background switch; each widget is checked
    // through its placeholder entry, built from an empty context.
    for (const int iOS : {16, 17}) {
        const widgetkit::WidgetExtension extension(KavelinWidgets{}, iOS);
        for (const auto& widget : extension.widgets()) {
            const auto content = widget.content(widget.placeholder({}));
            const auto* container = modifier<ui::ContainerBackground>(content);
            const auto* plain = modifier<ui::Background>(content);
            EXPECT_EQ(container != nullptr, iOS >= 17) << widget.settings().kind;
            EXPECT_EQ(plain != nullptr, iOS < 17) << widget.settings().kind;
            // The version decides which of the two modifiers exists; the content of that one is
            // the background view, which must be a ColorNode named "Background".
            const ui::View& background = container ? container->content : plain->content;
            ASSERT_TRUE(background.as<ui::ColorNode>());
            EXPECT_EQ(background.as<ui::ColorNode>()->color.name(), "Background");
        }
    }
}

TEST(WidgetBundleTest, EntryViewsChooseByFamily) {
    // Both entries are normal with id "ben-2"; only the names of the chosen views are checked, not
    // the values they show.
    const OxygenEntry oxygen{WidgetViewState::normal, "ben-2", "Ben", std::nullopt, "97", foundation::Date()};
    const HeartRateEntry heartRate{WidgetViewState::normal, "ben-2", "Ben", std::nullopt, "64",
                                   foundation::Date()};
    struct Case {
        WidgetFamily family;
        int iOS;
        const char* oxygenView;
    };
    // A null oxygenView means the oxygen entry view adds no view of its own, so its name list
    // holds only itself. Circular and rectangular have no view on 15 while inline already has one,
    // and systemMedium still falls back to the small view.
    const Case cases[] = {
        {WidgetFamily::systemSmall, 16, "OxygenSmallWidgetView"},
        {WidgetFamily::accessoryCircular, 16, "AccessoryCircularView"},
        {WidgetFamily::accessoryRectangular, 16, "AccessoryRectangularView"},
        {WidgetFamily::accessoryInline, 16, "AccessoryInlineView"},
        {WidgetFamily::accessoryCircular, 15, nullptr},
        {WidgetFamily::accessoryRectangular, 15, nullptr},
        {WidgetFamily::accessoryInline, 15, "AccessoryInlineView"},
        {WidgetFamily::systemMedium, 17, "OxygenSmallWidgetView"},
    };
    for (const auto& c : cases) {
        ui::Environment environment;
        // Only family and version are set here; the rendering mode is left out of this
        // environment.
        environment.set(widgetkit::widgetFamilyKey, c.family);
        environment.set(widgetkit::iOSMajorVersionKey, c.iOS);
        const auto oxygenNames =
            customViewNames(ui::View(OxygenWidgetEntryView{oxygen}).resolved(environment));
        if (c.oxygenView) {
            // Index 0 is the entry view itself, so the chosen view is the second name, as the list
            // runs outermost first.
            EXPECT_EQ(oxygenNames.at(1), c.oxygenView) << widgetkit::name(c.family) << " iOS " << c.iOS;
        } else {
            EXPECT_EQ(oxygenNames.size(), 1u) << widgetkit::name(c.family) << " iOS " << c.iOS;
        }
        // The heart-rate widget shows its small view in any family.
        EXPECT_EQ(customViewNames(ui::View(HeartRateWidgetEntryView{heartRate}).resolved(environment)).at(1),
                  "HeartRateSmallWidgetView");
    }
}

} // namespace
} // namespace widget
