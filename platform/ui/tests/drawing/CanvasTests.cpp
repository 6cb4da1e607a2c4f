/*
 * Exercises Canvas, a surface drawn in points and stored in pixels at a scale. The tests check how
 * sizes become pixels and which are refused, and how fills, strokes, clips, layers and paint modes
 * change pixels. They cover drawing pictures as themselves, as templates, tinted or in grey, and
 * interpolated when enlarged or averaged when reduced. Text and inline pictures are drawn through
 * a TextEngine, and the pixels are read back through `pixel()` and `bitmap()` and round-tripped
 * through PNG. The PNG must be written to disk whole or not at all, and `decodedPicture` must keep
 * one decoding per picture and size, also across threads.
 */
#include "ui/DrawingSpace.h"
#include "ui/drawing/Canvas.h"
#include "ui/drawing/Resources.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>
#include <vector>

namespace ui::drawing {
namespace {

using uikit::CGRect;

// Colours take red, green, blue and alpha, each from 0 to 1.
constexpr Color red{1, 0, 0, 1};
constexpr Color blue{0, 0, 1, 1};
// What a canvas reads where nothing is drawn.
constexpr Color transparent{0, 0, 0, 0};

// Each channel may differ by 0.02, about 5 of 255 steps, to allow for rounding and antialiasing.
void expectColour(Color actualColour, Color expectedColour, const char* where = "") {
    const auto actual = actualColour.components(), expected = expectedColour.components();
    EXPECT_NEAR(actual.red, expected.red, 0.02) << where;
    EXPECT_NEAR(actual.green, expected.green, 0.02) << where;
    EXPECT_NEAR(actual.blue, expected.blue, 0.02) << where;
    EXPECT_NEAR(actual.alpha, expected.alpha, 0.02) << where;
}

// A pixel at a point of a canvas.
Color at(const Canvas& canvas, double x, double y) {
    // Multiplies by the scale and truncates: the point (50, 25) at scale 2 reads pixel (100, 50).
    return canvas.pixel(static_cast<std::size_t>(x * canvas.scale()),
                        static_cast<std::size_t>(y * canvas.scale()));
}

// A 4 x 4 picture of one colour. Each pixel is four bytes in red, green, blue, alpha order.
std::shared_ptr<const uikit::UIImage> solidImage(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                                 std::uint8_t a) {
    auto bitmap = uikit::Bitmap::make(4, 4);
    for (std::size_t i = 0; i < bitmap->pixels().size(); i += 4) {
        bitmap->pixels()[i] = r;
        bitmap->pixels()[i + 1] = g;
        bitmap->pixels()[i + 2] = b;
        bitmap->pixels()[i + 3] = a;
    }
    // At scale 1, the picture is 4 x 4 points.
    return uikit::UIImage::fromBitmap(std::move(*bitmap), 1);
}

// Points times scale give pixels: 178.5 x 2 = 357 exactly. 0.2 x 3 = 0.6 still makes one pixel.
// Empty, negative or NaN sizes and a zero or NaN scale are refused, as are the two very large
// sizes.
TEST(CanvasTests, SizesInPointsBecomePixelsAtTheScale) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        uikit::CGSize points;
        double scale;
        std::size_t width; // 0: refused
        std::size_t height;
    } cases[] = {
        {{170, 170}, 3, 510, 510}, {{178.5, 54}, 2, 357, 108}, {{0.2, 0.2}, 3, 1, 1}, {{0, 10}, 3, 0, 0},
        {{10, -1}, 3, 0, 0},       {{10, 10}, 0, 0, 0},        {{nan, 10}, 3, 0, 0},  {{10, 10}, nan, 0, 0},
        {{40000, 10}, 1, 0, 0},    {{20000, 20000}, 1, 0, 0},
    };
    for (const auto& c : cases) {
        const auto canvas = Canvas::make(c.points, c.scale);
        if (c.width == 0) {
            EXPECT_EQ(canvas, nullptr) << c.points.width << "x" << c.points.height << "@" << c.scale;
            continue;
        }
        // ASSERT rather than EXPECT, since the checks below would dereference a null canvas.
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->pixelWidth(), c.width);
        EXPECT_EQ(canvas->pixelHeight(), c.height);
    }
}

TEST(CanvasTests, ShapesFillTheirOutlineOnly) {
    auto canvas = Canvas::make({100, 100}, 2);
    canvas->fill({ShapeKind::circle}, CGRect{{0, 0}, {100, 50}}, red);
    canvas->fill({ShapeKind::roundedRectangle, 10}, CGRect{{0, 60}, {100, 40}}, blue);
    // The circle is the largest one centred in its rectangle: 50 across, in the middle.
    expectColour(at(*canvas, 50, 25), red, "circle centre");
    // The circle spans x 25 to 75, so x = 10 lies outside it.
    expectColour(at(*canvas, 10, 25), transparent, "beside the circle");
    expectColour(at(*canvas, 50, 80), blue, "rounded middle");
    // The 10-point corner radius leaves the very corner clear, while the straight left edge at y =
    // 80 is filled.
    expectColour(at(*canvas, 0.5, 60.5), transparent, "rounded corner");
    expectColour(at(*canvas, 0.5, 80), blue, "rounded edge");
}

// The 4-point stroke is centred on the circle of radius 41, so it covers 39 to 43 from the centre.
// Only the part within the canvas shows.
TEST(CanvasTests, StrokeIsCentredOnTheOutline) {
    auto canvas = Canvas::make({82, 82}, 3);
    canvas->stroke({ShapeKind::circle}, CGRect{{0, 0}, {82, 82}}, 4, red);
    // y = 0.5 is 40.5 from the centre, inside the ring; y = 3.5 is 37.5 from it, inside the circle
    // but short of the ring.
    expectColour(at(*canvas, 41, 0.5), red, "outer half of the ring");
    expectColour(at(*canvas, 41, 3.5), transparent, "inside the ring");
    expectColour(at(*canvas, 41, 41), transparent, "centre");
}

TEST(CanvasTests, ClipAndLayerOpacityApplyUntilRestored) {
    auto canvas = Canvas::make({100, 100}, 1);
    canvas->save();
    canvas->clip({ShapeKind::circle}, CGRect{{0, 0}, {100, 100}});
    // An empty shape description fills the plain rectangle; the clip limits it to the circle.
    canvas->fill({}, CGRect{{0, 0}, {100, 100}}, red);
    canvas->restore();
    expectColour(at(*canvas, 50, 50), red, "inside the clip");
    // The corner (2, 2) lies outside the inscribed circle.
    expectColour(at(*canvas, 2, 2), transparent, "outside the clip");

    canvas->beginLayer();
    canvas->fill({}, CGRect{{0, 0}, {10, 10}}, blue);
    canvas->fill({}, CGRect{{5, 5}, {10, 10}}, blue);
    canvas->endLayer(0.5);
    // Overlapping shapes in one layer take the opacity once, not twice.
    expectColour(at(*canvas, 7, 7), blue.opacity(0.5), "overlap in a layer");
    canvas->fill({}, CGRect{{0, 0}, {100, 100}}, blue);
    // This full fill reaching (2, 2) shows that the restore lifted the clip.
    expectColour(at(*canvas, 2, 2), blue, "after the layer");
    // Unbalanced calls are harmless.
    canvas->restore();
    canvas->endLayer(0.5);
}

// Each mode is checked twice, on the colour alone through `apply()` and through a fill on a
// canvas.
TEST(CanvasTests, PaintModesTurnColours) {
    const struct {
        const char* what;
        PaintMode mode;
        Color in;
        Color out;
    } cases[] = {
        {"as is", PaintMode::asIs(), {0.2, 0.4, 0.6, 0.5}, {0.2, 0.4, 0.6, 0.5}},
        {"tint keeps alpha", PaintMode::tinted({1, 1, 1, 0.5}), {0.2, 0.4, 0.6, 0.5}, {1, 1, 1, 0.25}},
        {"grey of red", PaintMode::grey(), red, {0.2126, 0.2126, 0.2126, 1}},
        {"grey of white", PaintMode::grey(), Color::white(), Color::white()},
    };
    for (const auto& c : cases) {
        expectColour(c.mode.apply(c.in), c.out, c.what);
        auto canvas = Canvas::make({4, 4}, 1);
        canvas->setPaintMode(c.mode);
        canvas->fill({}, CGRect{{0, 0}, {4, 4}}, c.in);
        expectColour(canvas->pixel(1, 1), c.out, c.what);
    }
}

// Pictures are drawn into points 5 to 15 of a 20-point canvas at scale 3 and read at the centre.
TEST(CanvasTests, ImagesDrawInTheirColoursAsTemplatesOrGrey) {
    const auto image = solidImage(255, 0, 0, 255);
    const auto halfClear = solidImage(0, 255, 0, 128);
    const struct {
        const char* what;
        PaintMode mode;
        std::shared_ptr<const uikit::UIImage> image;
        ImagePaint paint;
        Color out;
    } cases[] = {
        {"own colours", PaintMode::asIs(), image, {}, red},
        {"straight alpha kept", PaintMode::asIs(), halfClear, {}, {0, 1, 0, 128 / 255.0}},
        {"template", PaintMode::asIs(), halfClear, {blue, false}, blue.opacity(128 / 255.0)},
        // A tinted picture shows the tint as strongly as it is bright.
        {"tinted", PaintMode::tinted(Color::white()), image, {}, {1, 1, 1, 0.2126}},
        {"tinted white",
         PaintMode::tinted(Color::white()),
         solidImage(255, 255, 255, 255),
         {},
         Color::white()},
        {"tinted template",
         PaintMode::tinted(Color::white()),
         halfClear,
         {blue, false},
         {1, 1, 1, 128 / 255.0}},
        {"full colour when tinted", PaintMode::tinted(Color::white()), image, {{}, true}, red},
        {"grey", PaintMode::grey(), image, {}, {0.2126, 0.2126, 0.2126, 1}},
    };
    for (const auto& c : cases) {
        auto canvas = Canvas::make({20, 20}, 3);
        canvas->setPaintMode(c.mode);
        canvas->drawImage(c.image, CGRect{{5, 5}, {10, 10}}, c.paint);
        expectColour(at(*canvas, 10, 10), c.out, c.what);
        // Outside the picture's rectangle the canvas stays clear.
        expectColour(at(*canvas, 2, 2), transparent, c.what);
    }
    // Nothing to draw is not an error.
    auto canvas = Canvas::make({20, 20}, 3);
    // An empty picture and an infinitely wide rectangle draw nothing; the huge rectangle still
    // covers the canvas with red.
    canvas->drawImage(std::make_shared<const uikit::UIImage>(), CGRect{{0, 0}, {20, 20}});
    canvas->drawImage(image, CGRect{{0, 0}, {std::numeric_limits<double>::infinity(), 20}});
    canvas->drawImage(image, CGRect{{-1e6, -1e6}, {2e6, 2e6}});
    expectColour(at(*canvas, 10, 10), red, "an image far larger than the canvas");
}

// Black and white stripes two pixels wide, across (columns) or down (rows).
std::shared_ptr<const uikit::UIImage> stripes(std::size_t width, std::size_t height, bool columns) {
    auto bitmap = uikit::Bitmap::make(width, height);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t* px = bitmap->row(y) + x * 4;
            // (x / 2) % 2 makes 0 and 1 black and 2 and 3 white, repeating every four pixels.
            px[0] = px[1] = px[2] = ((columns ? x : y) / 2) % 2 ? 255 : 0;
            px[3] = 255;
        }
    return uikit::UIImage::fromBitmap(std::move(*bitmap), 1);
}

// An enlarged picture is interpolated, so its stripes fade into each other instead of showing
// steps; a reduced one keeps its average light. Either way the light of the whole stays.
TEST(CanvasTests, PicturesAreInterpolatedWhenEnlargedAndAveragedWhenReduced) {
    const struct {
        const char* what;
        bool columns;
        uikit::CGSize points;
        double scale;
        // The share of pixels between black and white.
        double inBetweenAtLeast;
    } cases[] = {
        // The watch's 120 x 50 backgrounds fill a 171 x 54 face at scale 2.
        {"enlarged across", true, {171, 54}, 2, 0.35},
        {"enlarged down", false, {171, 54}, 2, 0.35},
        {"reduced to a third", true, {40, 20}, 1, 0},
        // Four pixels of stripes become one grey pixel.
        {"reduced to a quarter", true, {30, 12}, 1, 1},
    };
    for (const auto& c : cases) {
        auto canvas = Canvas::make(c.points, c.scale);
        ASSERT_NE(canvas, nullptr) << c.what;
        canvas->drawImage(stripes(120, 50, c.columns), CGRect{{0, 0}, c.points});
        const uikit::Bitmap bitmap = canvas->bitmap();
        double light = 0;
        std::size_t inBetween = 0;
        for (std::size_t y = 0; y < bitmap.height(); ++y)
            for (std::size_t x = 0; x < bitmap.width(); ++x) {
                // The stripes are grey, so the red byte stands for all three colour channels.
                const std::uint8_t value = bitmap.row(y)[x * 4];
                light += value / 255.0;
                // "In between" means more than 12 and less than 243, about 5% away from pure black
                // and pure white.
                inBetween += value > 12 && value < 243 ? 1 : 0;
            }
        const double pixels = static_cast<double>(bitmap.width() * bitmap.height());
        // Half the source is black and half white, so the mean light stays near 0.5 at any size.
        EXPECT_NEAR(light / pixels, 0.5, 0.02) << c.what;
        EXPECT_GE(static_cast<double>(inBetween) / pixels, c.inBetweenAtLeast) << c.what;
    }
}

TEST(CanvasTests, TextDrawsInsideItsFrameInItsColour) {
    TextEngine engine;
    const TextBlock block{
        {TextRun{"SpO\u2082 97", Font::system(24, Font::Weight::heavy, Font::Design::rounded), blue}},
        {},
        TextAlignment::leading};
    const auto size = engine.measure(block);
    auto canvas = Canvas::make({200, 60}, 2);
    // The frame starts at (10, 10) and has the measured size of the text.
    canvas->drawText(engine, block, CGRect{{10, 10}, size});
    bool inked = false;
    for (std::size_t y = 0; y < canvas->pixelHeight(); ++y) {
        for (std::size_t x = 0; x < canvas->pixelWidth(); ++x) {
            const auto p = canvas->pixel(x, y).components();
            if (p.alpha == 0)
                continue;
            // Pixel coordinates halved give points at scale 2.
            const double px = static_cast<double>(x) / 2, py = static_cast<double>(y) / 2;
            // Any ink must lie within the frame plus one point on each side, which allows for
            // antialiased edges.
            EXPECT_TRUE(px >= 9 && px <= 11 + size.width && py >= 9 && py <= 11 + size.height)
                << "ink at " << px << "," << py;
            // Only nearly opaque pixels have their colour checked; thinner edge pixels may blend.
            if (p.alpha > 0.9) {
                inked = true;
                expectColour(Color(p.red, p.green, p.blue), blue, "glyph");
            }
        }
    }
    EXPECT_TRUE(inked);
}

TEST(CanvasTests, AnImageInALineIsDrawnInTheRunsColour) {
    TextEngine engine;
    const auto square = solidImage(0, 0, 0, 255);
    // A run with no text but a picture: the black square is drawn in the run's blue.
    const TextBlock line{{TextRun{"", Font::system(40), blue, square}}, {}, TextAlignment::leading};
    const auto size = engine.measure(line);
    auto canvas = Canvas::make({100, 60}, 2);
    canvas->drawText(engine, line, CGRect{{0, 0}, size});
    // The picture stands on the baseline, 32 points tall and wide.
    std::size_t blueRows = 0;
    for (std::size_t y = 0; y < canvas->pixelHeight(); ++y) {
        // Pixel column 32 is 16 points in, within the picture.
        const Color p = canvas->pixel(32, y);
        if (p.components().alpha > 0.9) {
            expectColour(p, blue, "inline picture");
            ++blueRows;
        }
    }
    // 32 points at scale 2 make 64 rows, give or take 2 for edges.
    EXPECT_NEAR(static_cast<double>(blueRows), 64, 2);
}

TEST(CanvasTests, PngIsAPictureOfTheCanvas) {
    auto canvas = Canvas::make({10, 5}, 3);
    canvas->fill({}, CGRect{{0, 0}, {10, 5}}, red);
    const auto png = canvas->png();
    ASSERT_GT(png.size(), 8u);
    // Byte 1 of a PNG signature is 'P'.
    EXPECT_EQ(png[1], 'P');
    const auto decoded = uikit::UIImage::fromData(png);
    ASSERT_NE(decoded, nullptr);
    // The decoded size counts pixels: 10 x 5 points at scale 3 are 30 x 15.
    EXPECT_EQ(decoded->size(), (uikit::CGSize{30, 15}));

    // The process id keeps runs in parallel from sharing the folder.
    const auto folder =
        std::filesystem::path(::testing::TempDir()) / ("canvas-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    EXPECT_EQ(canvas->writePng(folder / "red.png"), std::nullopt);
    // The file written holds exactly as many bytes as `png()` returns.
    EXPECT_EQ(std::filesystem::file_size(folder / "red.png"), png.size());
    // A folder that cannot be made: a file stands in its place.
    std::ofstream(folder / "taken") << "a file";
    const auto refused = canvas->writePng(folder / "taken" / "red.png");
    ASSERT_TRUE(refused);
    // The refusal is a message that names the failing path.
    EXPECT_NE(refused->find("taken"), std::string::npos) << *refused;
    std::filesystem::remove_all(folder);

    auto sheet = Canvas::make({20, 10}, 3);
    // The 10 x 5 canvas is copied into the right half of the sheet, points 10 to 20 across.
    sheet->drawCanvas(*canvas, CGRect{{10, 0}, {10, 5}});
    expectColour(at(*sheet, 15, 2), red, "copied canvas");
    expectColour(at(*sheet, 5, 2), transparent, "beside it");
    const auto bitmap = sheet->bitmap();
    EXPECT_EQ(bitmap.width(), 60u);
    // Pixel (45, 6) is the point (15, 2) at scale 3, inside the red copy.
    EXPECT_EQ(bitmap.row(6)[(45) * 4], 255);
}

// The bitmap holds every pixel as pixel() reads it, translucent ones un-premultiplied.
TEST(CanvasTests, BitmapHoldsThePixelsStraight) {
    auto canvas = Canvas::make({8, 8}, 2);
    canvas->fill({}, CGRect{{0, 0}, {8, 4}}, Color{0.9, 0.4, 0.1, 0.35});
    // The translucent circle overlaps the translucent rectangle, so some pixels are composites of
    // two colours.
    canvas->fill({ShapeKind::circle}, CGRect{{0, 2}, {8, 6}}, Color{0.2, 0.6, 1, 0.8});
    const auto bitmap = canvas->bitmap();
    ASSERT_EQ(bitmap.width(), 16u);
    ASSERT_EQ(bitmap.height(), 16u);
    for (std::size_t y = 0; y < 16; ++y)
        for (std::size_t x = 0; x < 16; ++x) {
            const auto p = canvas->pixel(x, y).components();
            const std::uint8_t* b = bitmap.row(y) + x * 4;
            // Each byte must equal the channel of `pixel()` rounded to 0 to 255, so no
            // premultiplied value may remain.
            EXPECT_EQ(b[0], std::lround(p.red * 255)) << x << "," << y;
            EXPECT_EQ(b[1], std::lround(p.green * 255)) << x << "," << y;
            EXPECT_EQ(b[2], std::lround(p.blue * 255)) << x << "," << y;
            EXPECT_EQ(b[3], std::lround(p.alpha * 255)) << x << "," << y;
        }
}

// The PNG holds each pixel as the bitmap does: channels in their order, translucent ones
// un-premultiplied, every row.
TEST(CanvasTests, PngHoldsEveryPixelOfTheCanvas) {
    auto canvas = Canvas::make({12, 7}, 3);
    canvas->fill({}, CGRect{{0, 0}, {12, 4}}, Color{0.9, 0.4, 0.1, 0.35});
    canvas->fill({ShapeKind::circle}, CGRect{{1, 1}, {10, 6}}, Color{0.2, 0.6, 1, 0.8});
    canvas->fill({}, CGRect{{0, 5}, {3, 2}}, red);
    const auto expected = canvas->bitmap();
    const auto image = uikit::UIImage::fromData(canvas->png());
    ASSERT_NE(image, nullptr);
    // 12 x 7 points at scale 3 decode to 36 x 21 pixels.
    const auto decoded = decodedPicture(image, 36, 21);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(decoded->bitmap()->width(), 36u);
    ASSERT_EQ(decoded->bitmap()->height(), 21u);
    for (std::size_t y = 0; y < 21; ++y)
        for (std::size_t x = 0; x < 36 * 4; ++x)
            ASSERT_NEAR(decoded->bitmap()->row(y)[x], expected.row(y)[x], 1) << x / 4 << "," << y;
}

// A write that fails part-way (a full disk; here a limit on the size of files) leaves no picture
// behind, nor a temporary, and an earlier picture of that name stays as it was.
TEST(CanvasTests, AFailedWriteLeavesNoPartialPicture) {
    auto canvas = Canvas::make({100, 100}, 3);
    for (int i = 0; i < 100; i += 4)
        canvas->fill({}, CGRect{{static_cast<double>(i), 0}, {2, 100}}, Color{1, 0, 0, 1});
    const auto folder =
        std::filesystem::path(::testing::TempDir()) / ("canvas-failed-png-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "old.png") << "the earlier picture";

    // With SIGXFSZ ignored, going over the file size limit makes the write fail with an error
    // instead of ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previousLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    rlimit small = previousLimit;
    // Only the soft limit drops, to 64 bytes, so it can be raised back below.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto fresh = canvas->writePng(folder / "new.png");
    const auto over = canvas->writePng(folder / "old.png");
    ::setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(fresh);
    EXPECT_TRUE(over);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    // Neither new.png nor any temporary is left; only the earlier file remains.
    EXPECT_EQ(left, std::vector<std::string>{"old.png"});
    std::ifstream old(folder / "old.png");
    // The failed write over old.png left its contents untouched.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "the earlier picture");
    std::filesystem::remove_all(folder);
}

TEST(CanvasTests, APictureIsDecodedOncePerSizeWhileItLives) {
    const auto image = solidImage(255, 0, 0, 255);
    const auto first = decodedPicture(image, 8, 8);
    ASSERT_NE(first, nullptr);
    // The same picture and size give the same decoding, while another size gives another.
    EXPECT_EQ(decodedPicture(image, 8, 8), first);
    EXPECT_NE(decodedPicture(image, 9, 8), first);
    // No picture, or a zero size, decodes to nothing.
    EXPECT_EQ(decodedPicture(nullptr, 8, 8), nullptr);
    EXPECT_EQ(decodedPicture(image, 0, 8), nullptr);
    // A picture made after another is let go of may take its address: it is its own picture.
    for (std::uint8_t green = 0; green < 50; ++green) {
        const auto picture = solidImage(0, green, 0, 255);
        const auto decoded = decodedPicture(picture, 8, 8);
        ASSERT_NE(decoded, nullptr);
        // Byte 1 is the first pixel's green. A decoding kept for an earlier picture at the same
        // address would show its green instead.
        EXPECT_EQ(decoded->bitmap()->pixels()[1], green);
    }
}

// Eight threads draw for 20 rounds each at scales 1 to 3. The two red pictures are separate
// objects with equal pixels.
TEST(CanvasTests, PicturesDrawTheSameFromManyThreads) {
    const std::vector<std::shared_ptr<const uikit::UIImage>> pictures = {
        solidImage(255, 0, 0, 255), solidImage(0, 0, 255, 255), solidImage(255, 0, 0, 255)};
    const Color colours[] = {red, blue, red};
    std::vector<std::thread> threads;
    std::vector<int> wrong(8, 0);
    for (std::size_t t = 0; t < wrong.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                // Thread 2 in round 4 takes (2 + 4) % 3 = 0, the first red picture.
                const std::size_t which = (t + static_cast<std::size_t>(round)) % pictures.size();
                auto canvas = Canvas::make({20, 20}, 1 + static_cast<double>(round % 3));
                canvas->drawImage(pictures[which], CGRect{{5, 5}, {10, 10}});
                const auto pixel = at(*canvas, 10, 10).components();
                const auto expected = colours[which].components();
                // Only red and blue are compared, which is enough to tell the two colours apart.
                if (std::abs(pixel.red - expected.red) > 0.02 || std::abs(pixel.blue - expected.blue) > 0.02)
                    ++wrong[t];
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < wrong.size(); ++t)
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

} // namespace
} // namespace ui::drawing
