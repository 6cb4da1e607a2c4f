#include "ProgramRun.h"
#include "WidgetPictures.h"

#include "foundation/Bundle.h"
#include "ui/drawing/ViewDrawing.h"
#include "uikit/UIGraphics.h"
#include "widget/Entries.h"
#include "widget/KavelinWidgets.h"
#include "widgetkit/WidgetRenderingMode.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>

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

// The blood-oxygen widget showing an entry, drawn as the programs draw it.
std::unique_ptr<ui::drawing::Canvas> oxygenWidget(const ui::drawing::TextEngine& engine,
                                                  widgetkit::WidgetFamily family, int version,
                                                  widgetkit::WidgetRenderingMode mode,
                                                  widget::WidgetViewState state, foundation::Date date,
                                                  foundation::Date now) {
    const widgetkit::WidgetExtension extension(widget::KavelinWidgets{}, version);
    const widget::OxygenEntry entry{state, "anna-1", "Anna", std::nullopt, "97", date};
    const auto environment = ui::Environment()
                                 .with(widgetkit::widgetFamilyKey, family)
                                 .with(widgetkit::widgetRenderingModeKey, mode)
                                 .with(widgetkit::iOSMajorVersionKey, version);
    return ui::drawing::drawView(extension.widget("OxygenWidget")->content({date, entry}), environment,
                                 engine, now);
}

// The share of a picture's pixels that are (nearly) white.
double whiteShare(const uikit::Bitmap& picture) {
    std::size_t white = 0;
    for (std::size_t i = 0; i < picture.pixels().size(); i += 4)
        white += picture.pixels()[i] > 240 && picture.pixels()[i + 1] > 240 && picture.pixels()[i + 2] > 240;
    return static_cast<double>(white) / static_cast<double>(picture.width() * picture.height());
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

// The lock screen shows no container background: in full colour the lock-screen views' light
// content stands on the lock screen, not on the white "Background" around it. (The views before
// iOS 17 paint that white themselves, as a background of their own.)
TEST_F(WidgetPicturesTests, LockScreenFamiliesShowTheirContentInFullColour) {
    using widgetkit::WidgetFamily;
    const ui::drawing::TextEngine engine;
    const auto now = foundation::Date::fromTimeIntervalSince1970(1'797'000'000);
    for (const int version : {17, 18})
        for (const auto family : {WidgetFamily::accessoryCircular, WidgetFamily::accessoryRectangular,
                                  WidgetFamily::accessoryInline}) {
            const auto drawn =
                oxygenWidget(engine, family, version, widgetkit::WidgetRenderingMode::fullColor,
                             widget::WidgetViewState::normal, now.addingTimeInterval(-1800), now);
            ASSERT_NE(drawn, nullptr);
            EXPECT_LT(whiteShare(drawn->bitmap()), 0.5) << widgetkit::name(family) << " iOS " << version;
        }
}

// How two pictures of one size differ: the pixels where a channel moved by more than the
// tolerance, and the largest move. The same program draws the same pixels whatever builds it or
// runs it here: the plain build (gcc, optimised) and the address-sanitizer build (clang,
// unoptimised), pixman held to fewer of its SIMD paths (PIXMAN_DISABLE="avx2 ssse3 sse2 mmx") and
// fontconfig asking for full hinting all draw the README's pictures byte for byte alike. So the
// tolerance is a rounding step either way, nothing more: at the contact sheet's small print a
// changed digit moves pixels by far more, and forgiving whole pixels of displacement (as a
// 3 x 3 neighbourhood would) already passes "iOS 16" for "iOS 18" in a row title there.
// (Fontconfig told to turn anti-aliasing off or to shade subpixels redraws every glyph: that
// machine draws other pictures, and the test says so.)
struct PictureDifference {
    std::size_t pixels = 0;
    int largest = 0;
};

constexpr int pictureTolerance = 2;

PictureDifference difference(const uikit::Bitmap& a, const uikit::Bitmap& b) {
    PictureDifference found;
    for (std::size_t y = 0; y < a.height(); ++y) {
        const std::uint8_t *p = a.row(y), *q = b.row(y);
        for (std::size_t x = 0; x < a.width(); ++x, p += 4, q += 4) {
            int moved = 0;
            for (int c = 0; c < 4; ++c)
                moved = std::max(moved, std::abs(p[c] - q[c]));
            found.largest = std::max(found.largest, moved);
            found.pixels += moved > pictureTolerance;
        }
    }
    return found;
}

std::ostream& operator<<(std::ostream& out, const PictureDifference& found) {
    return out << found.pixels << " pixels differ, by up to " << found.largest << " of 255";
}

using widgetextension::tests::runProgram;

// With --data-dir the pictures show what that data directory stores: the README's demo file,
// Anna with her values and her photo, and Ben without data, each under the member's number.
TEST_F(WidgetPicturesTests, DrawShowsTheStoredMembers) {
#ifdef KAVELIN_SANITIZED
    GTEST_SKIP() << "drawn in the plain build";
#endif
    std::filesystem::create_directories(folder);
    const std::string data = (folder / "data").string(), stored = (folder / "stored").string(),
                      demo = (folder / "demo").string();
    const auto written = runProgram(
        {"--data-dir", data, "write-demo", KAVELIN_SOURCE_DIR "/host/widgetextension/demo/my-family.json"},
        folder);
    ASSERT_EQ(written.status, 0) << written.errors;

    const auto drawn = runProgram({"--data-dir", data, "--draw", stored}, folder);
    EXPECT_EQ(drawn.output, "");
    EXPECT_EQ(drawn.errors, "");
    ASSERT_EQ(drawn.status, 0);
    std::vector<std::string> states;
    const std::string prefix = "OxygenWidget-systemSmall-", suffix = "-iOS18-fullColor.png";
    for (const auto& file : std::filesystem::directory_iterator(stored)) {
        const auto name = file.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(suffix))
            states.push_back(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
    }
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, (std::vector<std::string>{"member1-normal", "member2-empty", "placeholder"}));

    // Anna's own photo, not the built-in demo's Anna without one.
    ASSERT_EQ(runProgram({"--draw", demo}, folder).status, 0);
    const auto own = readPng(std::filesystem::path(stored) / (prefix + "member1-normal" + suffix));
    const auto builtIn = readPng(std::filesystem::path(demo) / (prefix + "normal" + suffix));
    ASSERT_TRUE(own && builtIn);
    EXPECT_GT(difference(*own, *builtIn).pixels, 0u);
}

// Pictures a reader would tell apart, drawn as the programs draw them, small.
class PictureDifferenceTests : public ::testing::Test {
protected:
    void SetUp() override { foundation::Bundle::setMain(foundation::Bundle(WIDGET_RESOURCES_DIR)); }

    // The small blood-oxygen widget showing an entry of that state and date.
    std::unique_ptr<ui::drawing::Canvas> smallWidget(int version, widget::WidgetViewState state,
                                                     foundation::Date date,
                                                     widgetkit::WidgetRenderingMode mode) const {
        return oxygenWidget(engine, widgetkit::WidgetFamily::systemSmall, version, mode, state, date, now);
    }

    // A contact sheet of the widget on iOS 16 in its three states (rows, under the title) and three
    // modes (tiles), with the tiles that blank says left empty, as the sheet shows a picture that
    // draws nothing.
    uikit::Bitmap sheet(const std::function<bool(std::size_t row, std::size_t tile)>& blank,
                        const std::string& title = "iOS 16") const {
        using widget::WidgetViewState;
        using widgetkit::WidgetRenderingMode;
        std::vector<ui::drawing::SheetRow> rows;
        for (const auto state :
             {WidgetViewState::placeholder, WidgetViewState::empty, WidgetViewState::normal}) {
            auto& row = rows.emplace_back(ui::drawing::SheetRow{
                "OxygenWidget, " + title + ", " + std::string(widget::name(state)), {}});
            for (const auto mode : {WidgetRenderingMode::fullColor, WidgetRenderingMode::accented,
                                    WidgetRenderingMode::vibrant}) {
                auto drawn = smallWidget(16, state, now.addingTimeInterval(-30 * 60), mode);
                if (blank(rows.size() - 1, row.items.size()))
                    drawn = ui::drawing::Canvas::make(drawn->size(), drawn->scale());
                row.items.push_back({std::string(widgetkit::name(mode)), std::move(drawn)});
            }
        }
        return ui::drawing::contactSheet(std::move(rows), 1, engine)->bitmap();
    }

    const ui::drawing::TextEngine engine;
    const foundation::Date now = foundation::Date::fromTimeIntervalSince1970(1'797'000'000);
};

TEST_F(PictureDifferenceTests, AChangedTileOrWordDiffers) {
    const auto whole = sheet([](std::size_t, std::size_t) { return false; });
    const auto rowBlanked = sheet([](std::size_t row, std::size_t) { return row == 1; });
    // The accented placeholder: light grey on light grey, close to the sheet's own grey.
    const auto greyTileRemoved =
        sheet([](std::size_t row, std::size_t tile) { return row == 0 && tile == 1; });
    const auto otherTitle = sheet([](std::size_t, std::size_t) { return false; }, "iOS 18");
    const auto thirty = smallWidget(17, widget::WidgetViewState::normal, now.addingTimeInterval(-30 * 60),
                                    widgetkit::WidgetRenderingMode::fullColor);
    const auto three = smallWidget(17, widget::WidgetViewState::normal, now.addingTimeInterval(-3 * 60),
                                   widgetkit::WidgetRenderingMode::fullColor);
    const struct {
        const char* change;
        PictureDifference found;
    } cases[] = {{"a row of tiles blanked", difference(whole, rowBlanked)},
                 {"a grey placeholder tile removed", difference(whole, greyTileRemoved)},
                 {"a digit of the sheet's small print", difference(whole, otherTitle)},
                 {"30 min become 3 min", difference(thirty->bitmap(), three->bitmap())}};
    for (const auto& c : cases)
        EXPECT_GT(c.found.pixels, 0u) << c.change << ": " << c.found;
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
        const auto found = difference(*expected, *drawn);
        EXPECT_EQ(found.pixels, 0u) << name << " is not what the programs draw (" << found
                                    << "): redraw it with scripts/redraw-pictures.sh";
        ++compared;
    }
    EXPECT_GE(compared, 2u);
}

} // namespace
} // namespace widgetextension
