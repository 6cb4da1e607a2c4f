/*
 * Checks how widget texts, colours, pictures and fonts are found. localizedText falls back to each
 * key's development text when a bundle lacks a table or a key, a fixture bundle supplies a
 * formatted translation, the extension's resource folder must hold every name the views use, and
 * each font accessor hands back one shared instance.
 */
#include "widget/WidgetResources.h"

#include "foundation/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace widget {
namespace {

// Every LocalizedKey the tests loop over; a key left out of this list is not covered by either
// loop.
constexpr LocalizedKey allKeys[] = {
    LocalizedKey::commonBloodOxygen,
    LocalizedKey::commonNoData,
    LocalizedKey::commonSPO2,
    LocalizedKey::commonHR,
    LocalizedKey::addFirstValue,
    LocalizedKey::appPlaceholder,
    LocalizedKey::heartRateWidgetTitle,
    LocalizedKey::heartRateWidgetDescription,
    LocalizedKey::oxygenWidgetTitle,
    LocalizedKey::oxygenWidgetDescription,
    LocalizedKey::pulseOxygenWidgetTitle,
    LocalizedKey::pulseOxygenWidgetDescription,
};

TEST(WidgetResourceTest, WithoutATableEveryKeyShowsItsDevelopmentText) {
    // A fresh temporary folder serves as a bundle with no string table; make returns a variant, so
    // the test stops if it holds anything but a folder.
    auto empty = foundation::TemporaryFolder::make("kavelin-widget-no-resources");
    ASSERT_TRUE(std::holds_alternative<foundation::TemporaryFolder>(empty));
    const foundation::Bundle bundle(std::get<foundation::TemporaryFolder>(empty).path());
    for (const auto key : allKeys)
        EXPECT_EQ(localizedText(key, bundle), developmentText(key)) << keyName(key);
    EXPECT_EQ(localizedText(LocalizedKey::commonNoData, bundle), "No data");
    EXPECT_EQ(localizedText(LocalizedKey::appPlaceholder, bundle), "Sarventa app");
}

TEST(WidgetResourceTest, TranslationIsFormattedAndMissingKeysFallBack) {
    // The fixture translates commonNoData, and the formatted result reads "0% measured";
    // addFirstValue is absent from it and falls back to its development text.
    const foundation::Bundle bundle(WIDGET_TEST_FIXTURES_DIR "/translated");
    EXPECT_EQ(localizedText(LocalizedKey::commonNoData, bundle), "0% measured");
    EXPECT_EQ(localizedText(LocalizedKey::addFirstValue, bundle), "Add your first value");
}

// The extension's own folder holds every text, colour and picture the views name.
TEST(WidgetResourceTest, ResourceFolderHoldsWhatTheViewsName) {
    const foundation::Bundle bundle(WIDGET_RESOURCES_DIR);
    // The default "(missing)" makes an absent key fail the comparison instead of yielding some
    // other text that might match.
    for (const auto key : allKeys)
        EXPECT_EQ(bundle.localizedString(keyName(key), "(missing)", localizableTable), developmentText(key))
            << keyName(key);
    for (const auto name :
         {colors::background, colors::secondary, colors::blue, colors::red, colors::gray8, colors::gray6})
        EXPECT_TRUE(bundle.colorAsset(name)) << name;
    for (const auto name :
         {images::appIcon, images::clearAppIcon, images::plus, images::plusRed, images::plusBlue})
        EXPECT_TRUE(bundle.imageAsset(name)) << name;
}

TEST(WidgetResourceTest, FontsAreBuiltOnceAndShared) {
    struct Case {
        const ui::Font& (*font)();
        double size;
        ui::Font::Weight weight;
        ui::Font::Design design;
    };
    using W = ui::Font::Weight;
    using D = ui::Font::Design;
    const Case cases[] = {
        {heavyRounded28, 28, W::heavy, D::rounded},   {heavyRounded26, 26, W::heavy, D::rounded},
        {heavyRounded24, 24, W::heavy, D::rounded},   {medium18, 18, W::medium, D::standard},
        {semibold16, 16, W::semibold, D::standard},   {regular16, 16, W::regular, D::standard},
        {mediumRounded16, 16, W::medium, D::rounded},
    };
    for (const auto& c : cases) {
        // Calling the accessor twice must give the same address, so each font is built once and
        // kept; the second check compares its value with a freshly built system font of the
        // expected size, weight and design.
        EXPECT_EQ(&c.font(), &c.font());
        EXPECT_EQ(c.font(), ui::Font::system(c.size, c.weight, c.design));
    }
}

} // namespace
} // namespace widget
