#include "WidgetPictures.h"

#include "foundation/Bundle.h"
#include "uikit/UIGraphics.h"
#include "widget/KavelinWidgets.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace widgetextension {
namespace {

// The pixels of a PNG file, or nothing.
std::optional<uikit::Bitmap> readPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto image = uikit::UIImage::fromData(std::move(bytes));
    if (!image)
        return std::nullopt;
    uikit::UIGraphicsBeginImageContextWithOptions(image->size(), false, 1);
    image->draw({{0, 0}, image->size()});
    const auto drawn = uikit::UIGraphicsGetImageFromCurrentImageContext();
    uikit::UIGraphicsEndImageContext();
    if (!drawn || !drawn->bitmap())
        return std::nullopt;
    return *drawn->bitmap();
}

struct Pixel {
    int red, green, blue, alpha;
};

Pixel at(const uikit::Bitmap& bitmap, double x, double y, double scale = 3) {
    const std::uint8_t* p =
        bitmap.row(static_cast<std::size_t>(y * scale)) + static_cast<std::size_t>(x * scale) * 4;
    return {p[0], p[1], p[2], p[3]};
}

class WidgetPicturesTests : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::Bundle::setMain(foundation::Bundle(WIDGET_RESOURCES_DIR));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A folder per process: ctest runs the cases of this fixture side by side.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("widget-pictures-" + std::to_string(::getpid()));
};

// Every widget's placeholder, as the platform asks for it, in every family and version.
TEST_F(WidgetPicturesTests, PlaceholdersOfEveryWidgetFamilyVersionAndMode) {
    const auto placeholders = [](const widgetkit::WidgetConfiguration& widget,
                                 widgetkit::WidgetFamily family) {
        return std::vector<StateEntry>{{"placeholder", widget.placeholder({family, 0, 0, false})}};
    };
    ASSERT_EQ(drawWidgets(widget::KavelinWidgets{}, placeholders, folder), std::nullopt);
    for (const char* file : {"OxygenWidget-systemSmall-placeholder-iOS16-fullColor.png",
                             "OxygenWidget-accessoryCircular-placeholder-iOS18-vibrant.png",
                             "HeartRateWidget-systemSmall-placeholder-iOS17-accented.png",
                             "PulseOxygenWidget-systemMedium-placeholder-iOS18-fullColor.png", "widgets.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / file)) << file;

    // The small placeholder before iOS 17: the "Background" colour (white) around an 84-point
    // red app icon whose centre lies 42 points below the top of the centred icon-and-name pair.
    const auto plain = readPng(folder / "HeartRateWidget-systemSmall-placeholder-iOS16-fullColor.png");
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->width(), 510u);
    const Pixel background = at(*plain, 20, 85);
    EXPECT_EQ(background.red, 255);
    EXPECT_EQ(background.blue, 255);
    bool redIcon = false;
    for (double y = 30; y < 90 && !redIcon; y += 1) {
        const Pixel p = at(*plain, 85, y);
        redIcon = p.red > 200 && p.green < 100 && p.blue < 100;
    }
    EXPECT_TRUE(redIcon);
    // The corner lies outside the widget's rounded outline.
    EXPECT_EQ(at(*plain, 0.5, 0.5).alpha, 0);

    // Accented from iOS 17: no background colour, the tinted backdrop shows.
    const auto accented = readPng(folder / "HeartRateWidget-systemSmall-placeholder-iOS17-accented.png");
    ASSERT_TRUE(accented);
    const Pixel backdrop = at(*accented, 20, 85);
    EXPECT_LT(backdrop.red, 60);
    EXPECT_LT(backdrop.green, 60);
}

} // namespace
} // namespace widgetextension
