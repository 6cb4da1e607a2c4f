/*
 * Tests for complication families, format text providers and the text outline of templates. Each
 * family must keep its fixed raw value and round-trip through its name. Setting a family in a UI
 * environment must also set its drawing space. Format providers must fill their places in order,
 * and outlines must nest child templates at deeper indentation while leaving out providers that
 * were not given.
 */
#include "clockkit/CLKComplicationFamily.h"
#include "clockkit/CLKComplicationTemplate.h"
#include "clockkit/CLKTemplateOutline.h"
#include "clockkit/ComplicationEnvironment.h"

#include <gtest/gtest.h>

namespace clockkit {
namespace {

std::shared_ptr<CLKSimpleTextProvider> text(std::string value) {
    return std::make_shared<CLKSimpleTextProvider>(std::move(value));
}

TEST(CLKComplicationFamilyTest, NamesAndRawValuesGoBothWays) {
    const std::pair<CLKComplicationFamily, int> rawValues[] = {
        {CLKComplicationFamily::modularSmall, 0},      {CLKComplicationFamily::utilitarianLarge, 3},
        {CLKComplicationFamily::circularSmall, 4},     {CLKComplicationFamily::extraLarge, 7},
        {CLKComplicationFamily::graphicCorner, 8},     {CLKComplicationFamily::graphicBezel, 9},
        {CLKComplicationFamily::graphicCircular, 10},  {CLKComplicationFamily::graphicRectangular, 11},
        {CLKComplicationFamily::graphicExtraLarge, 12}};
    for (const auto& [family, raw] : rawValues) {
        EXPECT_EQ(static_cast<int>(family), raw);
        EXPECT_EQ(familyNamed(familyName(family)), family);
    }
    EXPECT_EQ(familyNamed("utilitarianSmallFlat"), CLKComplicationFamily::utilitarianSmallFlat);
    // Name lookup is case sensitive: the capitalised form gives no family, and neither does the
    // empty name.
    EXPECT_FALSE(familyNamed("GraphicCorner").has_value());
    EXPECT_FALSE(familyNamed("").has_value());
}

// A complication's view is drawn in its family's space, set with the family itself.
TEST(CLKComplicationFamilyTest, TheFamilyOfAnEnvironmentSetsTheDrawingsSpace) {
    ui::Environment environment;
    environment.set(complicationFamilyKey, CLKComplicationFamily::graphicRectangular);
    const auto drawn = environment[ui::familyKey];
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->name, "graphicRectangular");
    EXPECT_EQ(drawn->size, (uikit::CGSize{171, 54}));
    EXPECT_EQ(drawn->scale, 2);
    // modularSmall has no drawing space, so setting it must clear the space graphicRectangular
    // left behind.
    environment.set(complicationFamilyKey, CLKComplicationFamily::modularSmall);
    EXPECT_FALSE(environment[ui::familyKey]);
}

TEST(CLKTextProviderTest, FormatFillsItsPlacesInOrder) {
    struct Case {
        std::string format;
        std::vector<std::string> arguments;
        std::string expected;
    };
    // In the second case, %@ takes 97 and %% adds one %, giving "97%". In the third, the second
    // place has no argument and stays empty. In the last, %d is not a place and the trailing % has
    // no next character, so both are copied unchanged.
    const Case cases[] = {
        {"%@%@ %@", {"97", "%", "Blood Oxygen"}, "97% Blood Oxygen"},
        {"%@%%", {"97"}, "97%"},
        {"%@ and %@", {"one"}, "one and "},
        {"100%", {}, "100%"},
        {"%d %", {"x"}, "%d %"},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<const CLKTextProvider>> arguments;
        for (const auto& argument : c.arguments)
            arguments.push_back(text(argument));
        // The format is streamed on failure to show which case broke.
        EXPECT_EQ(CLKTextProvider::textProvider(c.format, arguments)->text(), c.expected) << c.format;
    }
}

TEST(CLKTemplateOutlineTest, ShowsEveryPartWithItsProvidersAndNestedTemplates) {
    auto value = text("97");
    value->setTintColor(uikit::UIColor::white());
    auto circular = std::make_shared<CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText>(
        std::make_shared<CLKSimpleGaugeProvider>(
            CLKGaugeProviderStyle::fill,
            std::vector<uikit::UIColor>{uikit::UIColor::systemBlue(), uikit::UIColor(1, 0, 0)},
            std::vector<float>{0, 0.5f}, 0.8125f),
        text("%"), value);
    // The value provider is shared by the gauge's center text and the bezel's format, so its tint
    // appears in both places in the outline.
    const CLKComplicationTemplateGraphicBezelCircularText bezel(
        circular, CLKTextProvider::textProvider("%@ %@", {value, text("Blood Oxygen")}));
    // The second argument is the starting indent in spaces. With 2, the top line gets two spaces
    // and each nested level adds two more, reaching 8 for the inner template's fields. A named
    // system color prints its name and hex; a color built from components prints only its hex.
    EXPECT_EQ(outline(bezel, 2),
              "  CLKComplicationTemplateGraphicBezelCircularText\n"
              "    circularTemplate:\n"
              "      CLKComplicationTemplateGraphicCircularOpenGaugeSimpleText\n"
              "        gaugeProvider: fill gauge, colors [systemBlue #0A84FF, #FF0000] at [0, 0.5], "
              "fill fraction 0.8125\n"
              "        bottomTextProvider: \"%\"\n"
              "        centerTextProvider: \"97\" tint white #FFFFFF\n"
              "    textProvider: \"97 Blood Oxygen\" from format \"%@ %@\" with [\"97\" tint white #FFFFFF, "
              "\"Blood Oxygen\"]\n");
}

TEST(CLKTemplateOutlineTest, CornerLeavesOutTextsItWasNotGiven) {
    // The two null text providers must be left out of the outline rather than printed as empty
    // entries. The gauge has no locations, so its line has no "at" part.
    const CLKComplicationTemplateGraphicCornerGaugeText corner(
        std::make_shared<CLKSimpleGaugeProvider>(CLKGaugeProviderStyle::ring,
                                                 std::vector<uikit::UIColor>{uikit::UIColor::systemBlue()},
                                                 std::nullopt, 1.0f),
        nullptr, nullptr, text("SpO₂"));
    EXPECT_EQ(outline(corner), "CLKComplicationTemplateGraphicCornerGaugeText\n"
                               "  gaugeProvider: ring gauge, colors [systemBlue #0A84FF], fill fraction 1\n"
                               "  outerTextProvider: \"SpO₂\"\n");
    // A fill fraction and ring style are plain values, so they are printed even when the fraction
    // is 0.
    const CLKComplicationTemplateModularSmallRingText ring(text("-"), 0.0f, CLKComplicationRingStyle::closed);
    EXPECT_EQ(outline(ring), "CLKComplicationTemplateModularSmallRingText\n"
                             "  textProvider: \"-\"\n"
                             "  fillFraction: 0\n"
                             "  ringStyle: closed\n");
}

} // namespace
} // namespace clockkit
