#include "widgetkit/WidgetDrawing.h"

#include "ui/Environment.h"
#include "ui/drawing/Canvas.h"

#include <gtest/gtest.h>

namespace widgetkit {
namespace {

TEST(WidgetEnvironmentTests, KeysReadTheirDefaultsUntilSet) {
    ui::Environment environment;
    EXPECT_EQ(environment[widgetFamilyKey], WidgetFamily::systemSmall);
    EXPECT_EQ(environment[widgetRenderingModeKey], WidgetRenderingMode::fullColor);
    EXPECT_EQ(environment[iOSMajorVersionKey], 18);
    environment.set(widgetFamilyKey, WidgetFamily::accessoryInline).set(iOSMajorVersionKey, 16);
    EXPECT_EQ(environment[widgetFamilyKey], WidgetFamily::accessoryInline);
    EXPECT_EQ(environment[iOSMajorVersionKey], 16);
    const auto copy = environment.with(iOSMajorVersionKey, 17);
    EXPECT_EQ(copy[iOSMajorVersionKey], 17);
    EXPECT_EQ(environment[iOSMajorVersionKey], 16);
}

// The drawing reads its space and style from the same environment the view's body reads its
// family and mode from, so the two cannot disagree.
TEST(WidgetEnvironmentTests, FamilyAndModeSetTheDrawingsSpaceAndStyle) {
    ui::Environment environment;
    EXPECT_FALSE(environment[ui::familyKey]);
    EXPECT_EQ(environment[ui::renderingStyleKey].name, "fullColor");
    for (const auto family :
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge,
          WidgetFamily::systemExtraLarge, WidgetFamily::accessoryCircular, WidgetFamily::accessoryRectangular,
          WidgetFamily::accessoryInline}) {
        environment.set(widgetFamilyKey, family);
        const auto drawn = environment[ui::familyKey];
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->name, name(family));
        EXPECT_TRUE(ui::drawing::Canvas::make(drawn->size, drawn->scale)) << name(family);
    }
    for (const auto mode :
         {WidgetRenderingMode::fullColor, WidgetRenderingMode::accented, WidgetRenderingMode::vibrant}) {
        environment.set(widgetRenderingModeKey, mode);
        EXPECT_EQ(environment[ui::renderingStyleKey].name, name(mode));
    }
}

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

} // namespace
} // namespace widgetkit
