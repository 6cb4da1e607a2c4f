/*
 * Checks four things about the widget environment keys. They read their defaults until set.
 * Setting a family or mode also sets the drawing's space and style. The families have the system
 * sizes. Only full-colour home-screen widgets show their container background.
 */
#include "widgetkit/WidgetDrawing.h"

#include "foundation/Date.h"
#include "ui/Environment.h"
#include "ui/Text.h"
#include "ui/drawing/Canvas.h"
#include "ui/drawing/ViewDrawing.h"

#include <gtest/gtest.h>

namespace widgetkit {
namespace {

TEST(WidgetEnvironmentTests, KeysReadTheirDefaultsUntilSet) {
    ui::Environment environment;
    EXPECT_EQ(environment[widgetFamilyKey], WidgetFamily::systemSmall);
    EXPECT_EQ(environment[widgetRenderingModeKey], WidgetRenderingMode::fullColor);
    EXPECT_EQ(environment[iOSMajorVersionKey], 18);
    // set returns the environment, so calls chain, and each key keeps its own value.
    environment.set(widgetFamilyKey, WidgetFamily::accessoryInline).set(iOSMajorVersionKey, 16);
    EXPECT_EQ(environment[widgetFamilyKey], WidgetFamily::accessoryInline);
    EXPECT_EQ(environment[iOSMajorVersionKey], 16);
    // with returns a changed copy and leaves the original at 16.
    const auto copy = environment.with(iOSMajorVersionKey, 17);
    EXPECT_EQ(copy[iOSMajorVersionKey], 17);
    EXPECT_EQ(environment[iOSMajorVersionKey], 16);
}

// The drawing reads its space and style from the same environment the view's body reads its
// family and mode from, so the two cannot disagree.
TEST(WidgetEnvironmentTests, FamilyAndModeSetTheDrawingsSpaceAndStyle) {
    ui::Environment environment;
    // No drawing space yet, although widgetFamilyKey already reads systemSmall: a key's default
    // does not run its setter.
    EXPECT_FALSE(environment[ui::familyKey]);
    // The style key's own default is already the fullColor style, so this holds before any mode is
    // set.
    EXPECT_EQ(environment[ui::renderingStyleKey].name, "fullColor");
    for (const auto family :
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge,
          WidgetFamily::systemExtraLarge, WidgetFamily::accessoryCircular, WidgetFamily::accessoryRectangular,
          WidgetFamily::accessoryInline}) {
        environment.set(widgetFamilyKey, family);
        const auto drawn = environment[ui::familyKey];
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->name, name(family));
        // Each family's size and scale must be ones a canvas can be made with.
        EXPECT_TRUE(ui::drawing::Canvas::make(drawn->size, drawn->scale)) << name(family);
    }
    for (const auto mode :
         {WidgetRenderingMode::fullColor, WidgetRenderingMode::accented, WidgetRenderingMode::vibrant}) {
        environment.set(widgetRenderingModeKey, mode);
        EXPECT_EQ(environment[ui::renderingStyleKey].name, name(mode));
    }
}

// Spot-checks three families against the system point sizes and the shared scale of 3.
TEST(WidgetEnvironmentTests, FamiliesAreTheSystemSizes) {
    const struct {
        WidgetFamily family;
        uikit::CGSize size;
    } cases[] = {{WidgetFamily::systemSmall, {170, 170}},
                 {WidgetFamily::systemMedium, {364, 170}},
                 {WidgetFamily::accessoryCircular, {76, 76}}};
    for (const auto& c : cases) {
        EXPECT_EQ(drawingFamily(c.family).size, c.size) << name(c.family);
        EXPECT_EQ(drawingFamily(c.family).scale, 3) << name(c.family);
    }
}

// The home screen shows a widget's container background in full colour only; the lock screen
// never shows it, whatever the mode, so light content stays on the lock screen's dark ground.
TEST(WidgetEnvironmentTests, OnlyTheHomeScreenShowsTheContainerBackground) {
    // A pure red background, which neither the white home-screen ground nor the dark lock-screen
    // ground can be mistaken for.
    const ui::Color red{1, 0, 0, 1};
    const ui::View view =
        ui::Text(std::string("97"))
            .containerBackground(ContainerBackgroundPlacement::widget, ui::Alignment::center, red);
    const ui::drawing::TextEngine engine;
    const struct {
        WidgetFamily family;
        WidgetRenderingMode mode;
        bool shown;
    } cases[] = {
        {WidgetFamily::systemSmall, WidgetRenderingMode::fullColor, true},
        {WidgetFamily::systemMedium, WidgetRenderingMode::fullColor, true},
        {WidgetFamily::systemSmall, WidgetRenderingMode::accented, false},
        {WidgetFamily::systemSmall, WidgetRenderingMode::vibrant, false},
        {WidgetFamily::accessoryCircular, WidgetRenderingMode::fullColor, false},
        {WidgetFamily::accessoryRectangular, WidgetRenderingMode::fullColor, false},
        {WidgetFamily::accessoryInline, WidgetRenderingMode::fullColor, false},
        {WidgetFamily::accessoryCircular, WidgetRenderingMode::accented, false},
        {WidgetFamily::accessoryRectangular, WidgetRenderingMode::vibrant, false},
    };
    // Accented and vibrant hide the background even on the home screen, and no lock-screen case
    // shows it in any mode.
    for (const auto& c : cases) {
        const std::string where = std::string(name(c.family)) + " " + std::string(name(c.mode));
        const auto environment =
            ui::Environment().with(widgetFamilyKey, c.family).with(widgetRenderingModeKey, c.mode);
        // The text "97" does not depend on the time, so drawing it at the current date gives the
        // same pixels on every run.
        const auto canvas = ui::drawing::drawView(view, environment, engine, foundation::Date::now());
        ASSERT_NE(canvas, nullptr) << where;
        // Left of the centred text, halfway down: the container background or what is behind it.
        const auto ground = canvas->pixel(canvas->pixelWidth() / 8, canvas->pixelHeight() / 2).components();
        // Red above 0.95 with green and blue below 0.05 means the background was drawn. White (1,
        // 1, 1) fails on green, and the lock-screen ground (0.16, 0.17, 0.19) fails on red.
        EXPECT_EQ(ground.red > 0.95 && ground.green < 0.05 && ground.blue < 0.05, c.shown) << where;
    }
}

} // namespace
} // namespace widgetkit
