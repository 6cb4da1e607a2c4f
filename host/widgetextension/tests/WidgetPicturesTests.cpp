#include "WidgetPictures.h"

#include "foundation/Bundle.h"
#include "uikit/UIGraphics.h"
#include "widget/KavelinWidgets.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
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

    // The accentable placeholder's icon shows in every mode: a coloured glyph on a clear ground
    // stands out from the white "Background" in full colour and vibrant, and is tinted in
    // accented. Counted over the icon's square, above the name.
    for (const char* file : {"HeartRateWidget-systemSmall-placeholder-iOS17-fullColor.png",
                             "OxygenWidget-systemSmall-placeholder-iOS18-vibrant.png",
                             "PulseOxygenWidget-systemMedium-placeholder-iOS17-accented.png"}) {
        const auto drawn = readPng(folder / file);
        ASSERT_TRUE(drawn) << file;
        const double middle = drawn->width() / 3.0 / 2;
        const Pixel ground = at(*drawn, middle - 60, 85);
        int iconPixels = 0;
        for (double y = 30; y < 108; y += 1)
            for (double x = middle - 40; x < middle + 40; x += 1) {
                const Pixel p = at(*drawn, x, y);
                iconPixels += std::abs(p.red - ground.red) + std::abs(p.green - ground.green) +
                                  std::abs(p.blue - ground.blue) >
                              90;
            }
        EXPECT_GT(iconPixels, 300) << file;
    }
}

// How far two pictures of one size differ, counted in blocks of 4 x 4 pixels: a block differs
// when its average colour moved by more than a third of the scale; a picture may differ in one block of 500.
// Averaging blocks hides the antialiasing that fonts of another version or hinting bring; a changed digit or
// word moves many blocks at once.
std::size_t differingBlocks(const uikit::Bitmap& a, const uikit::Bitmap& b) {
    constexpr std::size_t side = 4;
    std::size_t differing = 0;
    for (std::size_t top = 0; top + side <= a.height(); top += side)
        for (std::size_t left = 0; left + side <= a.width(); left += side) {
            int sums[4] = {0, 0, 0, 0};
            for (std::size_t y = top; y < top + side; ++y)
                for (std::size_t x = left; x < left + side; ++x)
                    for (int c = 0; c < 4; ++c)
                        sums[c] += a.row(y)[x * 4 + c] - b.row(y)[x * 4 + c];
            int largest = 0;
            for (const int sum : sums)
                largest = std::max(largest, std::abs(sum) / static_cast<int>(side * side));
            differing += largest > 80;
        }
    return differing;
}

// The README's pictures are what the programs draw from their defaults today: redrawn by the
// script the README names and compared with the committed files, so a change of what the
// programs draw fails here until the pictures are redrawn (scripts/redraw-pictures.sh).
TEST_F(WidgetPicturesTests, ReadmePicturesAreWhatTheProgramsDraw) {
#ifdef KAVELIN_SANITIZED
    GTEST_SKIP() << "compared in the plain build";
#endif
    const std::filesystem::path source(KAVELIN_SOURCE_DIR);
    const std::string command = "bash '" + (source / "scripts/redraw-pictures.sh").string() + "' --bin '" +
                                PROGRAMS_DIR + "' --into '" + folder.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::size_t compared = 0;
    for (const auto& committed : std::filesystem::directory_iterator(source / "docs/pictures")) {
        if (committed.path().extension() != ".png")
            continue;
        const auto name = committed.path().filename();
        const auto expected = readPng(committed.path());
        const auto drawn = readPng(folder / name);
        ASSERT_TRUE(expected && drawn) << name;
        ASSERT_EQ(drawn->width(), expected->width()) << name << ": redraw it with scripts/redraw-pictures.sh";
        ASSERT_EQ(drawn->height(), expected->height())
            << name << ": redraw it with scripts/redraw-pictures.sh";
        const auto blocks = (expected->width() / 4) * (expected->height() / 4);
        EXPECT_LE(differingBlocks(*expected, *drawn), blocks / 500)
            << name << " is not what the programs draw: redraw it with scripts/redraw-pictures.sh";
        ++compared;
    }
    EXPECT_GE(compared, 2u);
}

} // namespace
} // namespace widgetextension
