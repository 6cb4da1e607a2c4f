/*
 * Checks the picture pipeline: the rendering styles by name, `render` of one drawable into a
 * family's outline, `contactSheet` laying pictures out in titled rows, and `writePictures` saving
 * each picture and a sheet to disk. Every test draws the same accentable red square, so its colour
 * under each style can be predicted from the style's accent. `writePictures` returns nothing on
 * success and a message on failure, and both outcomes are checked.
 */
#include "ui/drawing/Picture.h"

#include "TestFamilies.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace ui::drawing {
namespace {

using uikit::CGSize;

// What a canvas reads where nothing is drawn.
constexpr Color transparent{0, 0, 0, 0};

void expectNear(Color actualColour, Color expectedColour, const std::string& where) {
    const auto actual = actualColour.components(), expected = expectedColour.components();
    EXPECT_NEAR(actual.red, expected.red, 0.02) << where;
    EXPECT_NEAR(actual.green, expected.green, 0.02) << where;
    EXPECT_NEAR(actual.blue, expected.blue, 0.02) << where;
    EXPECT_NEAR(actual.alpha, expected.alpha, 0.02) << where;
}

// A red square of 40 points in the middle, marked accentable.
std::unique_ptr<Drawable> accentableSquare() {
    // The default ShapeGeometry filled red inside a centred 40×40 frame; at 510 pixels wide, the
    // canvas centre (255, 255) falls inside it.
    return std::make_unique<AccentableDrawable>(std::make_unique<FrameDrawable>(
        std::make_unique<ShapeDrawable>(ShapeGeometry{}, Color{1, 0, 0, 1}), 40, 40, Alignment::center));
}

TEST(PictureTests, StylesAreTheThreeRenderingModes) {
    std::vector<std::string_view> names;
    for (const auto& style : renderingStyles())
        names.push_back(style.name);
    // The order is checked too, not only the set of names; a name outside the three yields no
    // style.
    EXPECT_EQ(names, (std::vector<std::string_view>{"fullColor", "accented", "vibrant"}));
    EXPECT_TRUE(renderingStyleNamed("accented"));
    EXPECT_FALSE(renderingStyleNamed("monochrome"));
}

TEST(PictureTests, RenderDrawsTheBackdropInsideTheFamilysOutline) {
    TextEngine engine;
    const Family family = testing::familyNamed("systemSmall");
    for (const auto& style : renderingStyles()) {
        const auto canvas = render(*accentableSquare(), family, style, engine);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->pixelWidth(), 510u);
        const std::string name(style.name);
        // The corner lies outside the rounded outline.
        expectNear(canvas->pixel(0, 0), transparent, name + " corner");
        // Pixel (30, 255) is inside the outline but left of the square. It shows the style's own
        // backdrop, or the family's surface when the style has none.
        expectNear(canvas->pixel(30, 255), style.backdrop.value_or(family.surface), name + " backdrop");
        const Color square = canvas->pixel(255, 255);
        // Red goes through the style's accent, since the square is marked accentable.
        expectNear(square, style.accent.apply({1, 0, 0, 1}), name + " square");
    }
}

TEST(PictureTests, ContactSheetShowsEveryPictureUnderItsTitle) {
    TextEngine engine;
    const Family family = testing::familyNamed("accessoryCircular");
    const auto style = *renderingStyleNamed("fullColor");
    auto picture = [&] { return render(*accentableSquare(), family, style, engine); };
    std::vector<SheetRow> one(1);
    one[0].title = "OxygenWidget";
    one[0].items.push_back({"normal", picture()});
    std::vector<SheetRow> two(2);
    two[0].title = "OxygenWidget";
    two[0].items.push_back({"normal", picture()});
    two[0].items.push_back({"empty", picture()});
    two[1].title = "HeartRateWidget";
    two[1].items.push_back({"normal", picture()});
    const auto small = contactSheet(std::move(one), 1, engine);
    const auto large = contactSheet(std::move(two), 1, engine);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    // Two pictures side by side with their spacing, inside the sheet's margins.
    EXPECT_GE(large->size().width, 2 * 76 + 14 + 40);
    EXPECT_GT(large->size().height, small->size().height + 76);
    // Somewhere on the sheet the red square of the picture shows.
    bool red = false;
    // Stops at the first strongly red pixel; any such pixel proves a picture was copied onto the
    // sheet.
    for (std::size_t y = 0; y < small->pixelHeight() && !red; ++y)
        for (std::size_t x = 0; x < small->pixelWidth() && !red; ++x) {
            const auto p = small->pixel(x, y).components();
            red = p.red > 0.95 && p.green < 0.05 && p.blue < 0.05;
        }
    EXPECT_TRUE(red);
    // Rows without pictures and no rows at all still make a sheet.
    std::vector<SheetRow> missing(1);
    missing[0].title = "empty";
    // A null picture in a row and an empty row list must still produce a sheet.
    missing[0].items.push_back({"missing", nullptr});
    EXPECT_NE(contactSheet(std::move(missing), 2, engine), nullptr);
    EXPECT_NE(contactSheet({}, 2, engine), nullptr);
}

TEST(PictureTests, WritePicturesWritesEachAndTheSheet) {
    TextEngine engine;
    const Family family = testing::familyNamed("accessoryCircular");
    const auto style = *renderingStyleNamed("vibrant");
    auto pictures = [&] {
        std::vector<NamedPicture> made;
        made.push_back({"first", "row one", "a", render(*accentableSquare(), family, style, engine)});
        made.push_back({"second", "row two", "b", render(*accentableSquare(), family, style, engine)});
        made.push_back({"third", "row one", "c", render(*accentableSquare(), family, style, engine)});
        return made;
    };
    const auto folder =
        std::filesystem::path(::testing::TempDir()) / ("pictures-" + std::to_string(::getpid())) / "made";
    std::filesystem::remove_all(folder.parent_path());
    // No message means every picture and the sheet were written; the folder is created by the
    // call.
    EXPECT_EQ(writePictures(folder, pictures(), "sheet", engine), std::nullopt);
    for (const char* file : {"first.png", "second.png", "third.png", "sheet.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / file)) << file;
    // Two rows: the sheet is taller than one picture row and wider than two pictures.
    auto bytes = std::vector<std::uint8_t>();
    {
        std::ifstream in(folder / "sheet.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto sheet = uikit::UIImage::fromData(std::move(bytes));
    ASSERT_NE(sheet, nullptr);
    EXPECT_GT(sheet->size().width, 2 * 76);
    EXPECT_GT(sheet->size().height, 2 * 76);

    // A folder that cannot be made, and a picture with nothing drawn, are reported.
    std::filesystem::remove_all(folder.parent_path());
    std::filesystem::create_directories(folder.parent_path());
    { std::ofstream(folder.parent_path() / "file") << "x"; }
    // A regular file named "file" sits where a folder is needed, so creating ".../file/inside"
    // fails. The message must name the path part that could not be made.
    const auto blocked = writePictures(folder.parent_path() / "file" / "inside", pictures(), "sheet", engine);
    ASSERT_TRUE(blocked);
    EXPECT_NE(blocked->find("inside"), std::string::npos) << *blocked;
    std::vector<NamedPicture> empty;
    empty.push_back({"nothing", "row", "caption", nullptr});
    // The message is the picture's name, then the reason.
    EXPECT_EQ(writePictures(folder, std::move(empty), "sheet", engine), "nothing: nothing to draw");
    std::filesystem::remove_all(folder.parent_path());
}

} // namespace
} // namespace ui::drawing
