#include "ui/drawing/ViewDrawing.h"

#include "TestFamilies.h"

#include "ui/Image.h"
#include "ui/Shape.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ui::drawing {
namespace {

using testing::drawingIn;
using testing::familyNamed;

using uikit::CGRect;
using uikit::CGSize;

const foundation::Date now = foundation::Date::fromTimeIntervalSince1970(1'797'000'000);

std::shared_ptr<const uikit::UIImage> picture(std::size_t width, std::size_t height) {
    auto bitmap = uikit::Bitmap::make(width, height);
    for (std::size_t i = 0; i < bitmap->pixels().size(); i += 4) {
        bitmap->pixels()[i + 2] = 255;
        bitmap->pixels()[i + 3] = 255;
    }
    return uikit::UIImage::fromBitmap(std::move(*bitmap), 1);
}

void expectFrame(const Placed& placed, CGRect expected, const std::string& what) {
    EXPECT_DOUBLE_EQ(placed.frame.origin.x, expected.origin.x) << what;
    EXPECT_DOUBLE_EQ(placed.frame.origin.y, expected.origin.y) << what;
    EXPECT_DOUBLE_EQ(placed.frame.size.width, expected.size.width) << what;
    EXPECT_DOUBLE_EQ(placed.frame.size.height, expected.size.height) << what;
}

// The first node of a kind, depth first.
const Placed* find(const Placed& placed, std::string_view kind) {
    if (placed.drawable->name() == kind)
        return &placed;
    for (const auto& child : placed.children)
        if (const auto* found = find(child, kind))
            return found;
    return nullptr;
}

// The drawable as the type it must be.
template <class T> const T& as(const Drawable& drawable) {
    const auto* typed = dynamic_cast<const T*>(&drawable);
    if (!typed)
        throw std::logic_error("a " + std::string(drawable.name()) + " is not the kind looked for");
    return *typed;
}

const TextBlock& textOf(const Drawable& drawable) {
    return as<TextDrawable>(drawable).text();
}

class ViewDrawingTests : public ::testing::Test {
protected:
    std::unique_ptr<Drawable> tree(const View& view, std::string_view family = "systemSmall",
                                   std::string_view style = "fullColor", Environment environment = {}) {
        return layoutTree(view, drawingIn(family, style, environment), now);
    }
    Placed place(const Drawable& drawable, std::string_view family = "systemSmall") {
        return Layout(engine).place(drawable, familyNamed(family).size);
    }

    TextEngine engine;
};

// An icon of 84 points, 8 points above a text, centred on a background filling the family.
TEST_F(ViewDrawingTests, PlaceholderLayoutInEveryHomeScreenFamily) {
    const View view =
        ZStack({View(Color::white()),
                VStack(HorizontalAlignment::center, 8,
                       {Image(picture(40, 40)).resizable().frame(84, 84),
                        Text(std::string("Sarventa app")).font(Font::system(18, Font::Weight::medium))})});
    const TextBlock caption{
        {TextRun{"Sarventa app", Font::system(18, Font::Weight::medium), Color::black()}}, {}, {}};
    const CGSize captionSize = engine.measure(caption);
    for (const std::string_view name : {"systemSmall", "systemMedium"}) {
        const CGSize size = familyNamed(name).size;
        const auto drawable = tree(view, name);
        const Placed placed = place(*drawable, name);
        const double top = (size.height - (84 + 8 + captionSize.height)) / 2;
        const std::string what(name);
        expectFrame(placed.children.at(0), {{0, 0}, size}, what + " background");
        expectFrame(placed.children.at(1).children.at(0), {{(size.width - 84) / 2, top}, {84, 84}},
                    what + " icon");
        expectFrame(placed.children.at(1).children.at(1),
                    {{(size.width - captionSize.width) / 2, top + 92}, captionSize}, what + " caption");
    }
}

TEST_F(ViewDrawingTests, FontsAndColoursReachTheTextsBelow) {
    const View inner = Text(std::string("inner"));
    const View view =
        VStack({Text(std::string("outer")), inner.font(Font::system(11)).foregroundColor(Color::white()),
                Text(std::string("own")).font(Font::system(30, Font::Weight::heavy, Font::Design::rounded))})
            .font(Font::system(24, Font::Weight::semibold))
            .foregroundColor(Color::blue())
            .lineLimit(1)
            .multilineTextAlignment(TextAlignment::center);
    const auto drawable = tree(view);
    ASSERT_EQ(drawable->children().size(), 3u);
    const auto& outer = textOf(*drawable->children()[0]);
    EXPECT_EQ(outer.runs.at(0).drawnFont(), Font::system(24, Font::Weight::semibold));
    EXPECT_EQ(outer.runs.at(0).drawnColor(), Color::blue());
    EXPECT_EQ(outer.lineLimit, 1);
    EXPECT_EQ(outer.alignment, TextAlignment::center);
    // An inner modifier wins over an outer one, and a text's own font over both.
    const auto& innerText = textOf(*drawable->children()[1]);
    EXPECT_EQ(innerText.runs.at(0).drawnFont().size(), 11);
    EXPECT_EQ(innerText.runs.at(0).drawnColor(), Color::white());
    const auto& own = textOf(*drawable->children()[2]);
    EXPECT_EQ(own.runs.at(0).drawnFont(), Font::system(30, Font::Weight::heavy, Font::Design::rounded));
    // Without any modifier a text takes the body font and the family's primary colour.
    const auto plain = tree(Text(std::string("97")), "accessoryRectangular");
    EXPECT_EQ(textOf(*plain).runs.at(0).drawnFont().size(), familyNamed("accessoryRectangular").bodySize);
    EXPECT_EQ(textOf(*plain).runs.at(0).drawnColor(), familyNamed("accessoryRectangular").primary);
}

// The lowest row of a canvas with any ink, in points; -1 for an empty canvas.
double lowestInk(const Canvas& canvas) {
    const auto bitmap = canvas.bitmap();
    for (std::size_t y = bitmap.height(); y-- > 0;) {
        const std::uint8_t* row = bitmap.row(y);
        for (std::size_t x = 0; x < bitmap.width(); ++x)
            if (row[x * 4 + 3] > 0)
                return static_cast<double>(y + 1) / canvas.scale();
    }
    return -1;
}

// A value too long for its line wraps only as far as the stack leaves it room: it keeps to the
// height it was given, its tail cut, and draws nothing over the text below it.
TEST_F(ViewDrawingTests, AWrappedTextKeepsToItsPlaceInAStack) {
    const View value = Text(std::string("97 % measured manually today"))
                           .font(Font::system(28, Font::Weight::heavy, Font::Design::rounded));
    const View view =
        VStack(HorizontalAlignment::center, 0,
               {View(Color::clear()).frame(82, 98), value, Text(std::string("2 hr, 5 min")).frame(170, 35)});
    const auto drawable = tree(view);
    const Placed placed = place(*drawable);
    const auto& text = placed.children.at(1);
    const auto& below = placed.children.at(2);
    EXPECT_LE(text.frame.origin.y + text.frame.size.height, below.frame.origin.y + 1e-9);
    for (const double scale : {1.0, 2.0, 3.0}) {
        auto canvas = Canvas::make({170, 170}, scale);
        draw(*canvas, engine, Layout(engine).place(*drawable->children().at(1), text.frame.size),
             PaintMode::asIs());
        EXPECT_GT(lowestInk(*canvas), 0) << scale;
        EXPECT_LE(lowestInk(*canvas), text.frame.size.height + 1) << scale;
    }
}

TEST_F(ViewDrawingTests, ChosenBranchesAndGroupsTakeTheirContentsPlaceInAStack) {
    const View square = Color::white();
    const View view =
        HStack({square.frame(10, 10), If(false, square.frame(10, 10)), EmptyView(),
                Group({square.frame(10, 10), square.frame(10, 10)}), If(true, square.frame(10, 10))});
    const auto drawable = tree(view);
    ASSERT_EQ(drawable->children().size(), 4u);
    // Four squares with the default spacing between them, nothing for the false branch.
    EXPECT_EQ(Layout(engine).sizeThatFits(*drawable, {}), (CGSize{4 * 10 + 3 * defaultSpacing, 10}));
}

TEST_F(ViewDrawingTests, ABackgroundIsDrawnBehindItsView) {
    const View view = Circle().fill(Color::white()).frame(40, 40).background(Color::blue());
    const auto canvas = drawView(view, drawingIn("systemSmall"), engine, now);
    ASSERT_NE(canvas, nullptr);
    // The circle in front, the blue square behind it in the frame's corners.
    EXPECT_EQ(canvas->pixel(85 * 3, 85 * 3), Color(1, 1, 1));
    const auto corner = canvas->pixel(66 * 3, 66 * 3).components();
    EXPECT_NEAR(corner.blue, Color::blue().components().blue, 0.02);
    EXPECT_NEAR(corner.red, Color::blue().components().red, 0.02);
}

TEST_F(ViewDrawingTests, ContainerBackgroundOnlyInFullColourWhereTheSpaceShowsIt) {
    const View view =
        Text(std::string("97"))
            .containerBackground(ContainerBackgroundPlacement::widget, Alignment::center, Color::blue());
    const auto full = tree(view, "systemSmall", "fullColor");
    ASSERT_EQ(full->name(), "ZStack");
    expectFrame(place(*full).children.at(0), {{0, 0}, {170, 170}}, "container background");
    for (const std::string_view style : {"accented", "vibrant"})
        EXPECT_EQ(tree(view, "systemSmall", style)->name(), "Text") << style;
    // A space that never shows one leaves it out in full colour too.
    auto bare = drawingIn("systemSmall");
    auto family = *bare[familyKey];
    family.showsContainerBackground = false;
    bare.set(familyKey, std::optional<Family>(family));
    EXPECT_EQ(layoutTree(view, bare, now)->name(), "Text");
}

TEST_F(ViewDrawingTests, PhotoScaledToFillIsClippedToItsCircle) {
    const View photo = Image(picture(300, 200)).resizable().scaledToFill().frame(82, 82).clipShape(Circle());
    const View view = ZStack({photo, Circle().stroke(Color::blue(), 4).frame(82, 82)});
    const auto drawable = tree(view);
    const Placed placed = place(*drawable);
    const Placed* image = find(placed, "Image");
    ASSERT_NE(image, nullptr);
    expectFrame(*image, {{44 - 20.5, 44}, {123, 82}}, "photo");
    const Placed* clip = find(placed, "Clip");
    ASSERT_NE(clip, nullptr);
    expectFrame(*clip, {{44, 44}, {82, 82}}, "clip");

    auto canvas = drawView(view, drawingIn("systemSmall"), engine, now);
    ASSERT_NE(canvas, nullptr);
    // Inside the circle the photo; in the frame's corner, outside the circle, the white surface.
    const auto inside = canvas->pixel(85 * 3, 85 * 3).components();
    EXPECT_NEAR(inside.blue, 1, 0.02);
    EXPECT_NEAR(inside.red, 0, 0.02);
    const auto corner = canvas->pixel(46 * 3, 46 * 3).components();
    EXPECT_NEAR(corner.red, 1, 0.02);
}

TEST_F(ViewDrawingTests, GaugeReadsItsValueWithinItsRange) {
    const struct {
        double value;
        double fraction;
    } cases[] = {{97, 0.8},
                 {85, 0},
                 {80, 0},
                 {100, 1},
                 {120, 1},
                 {0, 0},
                 // Values beyond the range sit at the nearer end, infinities too.
                 {std::numeric_limits<double>::infinity(), 1},
                 {-std::numeric_limits<double>::infinity(), 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        const View gauge = Gauge(c.value, {85, 100}, Image::systemName("lungs.fill"), Text(std::string("97")))
                               .gaugeStyle(GaugeStyle::accessoryCircular);
        const auto drawable = tree(gauge, "accessoryCircular");
        EXPECT_NEAR(as<GaugeDrawable>(*drawable).fraction(), c.fraction, 1e-9) << c.value;
        // The current value first, then the label.
        EXPECT_EQ(drawable->children().at(0)->name(), "Text");
    }
}

// The lock screen cuts the circular gauge to its circle: the ring, its knob and the label keep
// inside it, wherever the knob stands. A label that fills all the space it is offered stands for
// any label.
TEST_F(ViewDrawingTests, CircularGaugeStaysInsideItsCircle) {
    const Family family = familyNamed("accessoryCircular");
    for (const double value : {0.0, 0.5, 1.0}) {
        const View gauge = Gauge(value, {0, 1}, View(Color::white()), Text(std::string("97")))
                               .gaugeStyle(GaugeStyle::accessoryCircular);
        const auto canvas = drawView(gauge, drawingIn("accessoryCircular"), engine, now);
        ASSERT_NE(canvas, nullptr);
        const uikit::Bitmap bitmap = canvas->bitmap();
        const double radius = family.size.width * family.scale / 2;
        // Light pixels in the outermost 3 pixels of the circle, or outside it.
        int light = 0;
        for (std::size_t y = 0; y < bitmap.height(); ++y)
            for (std::size_t x = 0; x < bitmap.width(); ++x) {
                const double dx = static_cast<double>(x) + 0.5 - radius,
                             dy = static_cast<double>(y) + 0.5 - radius;
                if (std::hypot(dx, dy) < radius - 3)
                    continue;
                const std::uint8_t* px = bitmap.row(y) + x * 4;
                const double lightness = luminance(px[0], px[1], px[2]) / 255 * (px[3] / 255.0);
                light += lightness > 0.35 ? 1 : 0;
            }
        EXPECT_EQ(light, 0) << "value " << value;
    }
}

TEST_F(ViewDrawingTests, AssetPicturesAreMadeForTheScreensScale) {
    ImageNode asset;
    asset.source = ImageNode::Source::asset;
    asset.name = "plus";
    asset.picture = picture(96, 96);
    // Not resizable: its own size whatever frame and ratio it is given.
    const View view = View::make(asset).aspectRatio(1.0, ContentMode::fit).frame(18, 18);
    const struct {
        const char* family;
        double side;
    } cases[] = {{"systemSmall", 32}, {"graphicRectangular", 48}};
    for (const auto& c : cases) {
        const auto drawable = tree(view, c.family);
        const Placed placed = place(*drawable, c.family);
        const Placed* image = find(placed, "Image");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->frame.size, (CGSize{c.side, c.side})) << c.family;
    }
    // A photo keeps one point per pixel.
    const auto photo = tree(Image(picture(96, 96)));
    EXPECT_EQ(Layout(engine).sizeThatFits(*photo, {}), (CGSize{96, 96}));
}

TEST_F(ViewDrawingTests, RelativeDatesShowTheirTwoLargestUnits) {
    const struct {
        double secondsAgo;
        const char* text;
    } cases[] = {
        {0, "0 sec"},           {45, "45 sec"}, {60, "1 min"},          {125, "2 min, 5 sec"},
        {7500, "2 hr, 5 min"},  {7205, "2 hr"}, {90000, "1 day, 1 hr"}, {3 * 86400 + 59, "3 days"},
        {-125, "2 min, 5 sec"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relativeText(now.addingTimeInterval(-c.secondsAgo), now), c.text) << c.secondsAgo;
    EXPECT_EQ(relativeText(foundation::Date::fromTimeIntervalSince1970(1e300), now), "");
}

TEST_F(ViewDrawingTests, SymbolsAreOurOwnPicturesByPlainName) {
    setSystemSymbolFolder(SYMBOLS_DIR);
    EXPECT_NE(systemSymbol("lungs.fill"), nullptr);
    EXPECT_NE(systemSymbol("plus.circle.fill"), nullptr);
    for (const char* name : {"", "no.such.symbol", "../Assets/lungs.fill", ".hidden", "a/b"})
        EXPECT_EQ(systemSymbol(name), nullptr) << name;
    // A symbol that is not resizable is as tall as the text around it, and takes its colour.
    const auto drawable =
        tree(Image::systemName("lungs.fill").font(Font::system(20)).foregroundColor(Color::white()),
             "accessoryCircular");
    EXPECT_EQ(as<FrameDrawable>(*drawable).height(), 20);
    EXPECT_EQ(as<ImageDrawable>(*drawable->children().at(0)).imagePaint().templateColor, Color::white());
}

// Four threads each draw rounds times at once; every picture must be the expected one.
void expectEveryThreadDraws(const std::vector<std::uint8_t>& expected, int rounds,
                            const std::function<std::unique_ptr<Canvas>()>& draw) {
    constexpr std::size_t threadCount = 4;
    std::vector<int> differing(threadCount, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < rounds; ++round) {
                const auto canvas = draw();
                if (!canvas || canvas->png() != expected)
                    ++differing[t];
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < threadCount; ++t)
        EXPECT_EQ(differing[t], 0) << "thread " << t;
}

// A tree is a value that threads share: several resolve, lay out and draw the same one at once
// (each with its own text engine) and get the picture one thread alone draws.
TEST_F(ViewDrawingTests, ThreadsDrawOneTreeAtOnce) {
    setSystemSymbolFolder(SYMBOLS_DIR);
    const View view = VStack({Image::systemName("lungs.fill"),
                              Text(now.addingTimeInterval(-7500), Text::DateStyle::relative),
                              Circle().fill(Color::blue()).frame(20, 20).widgetAccentable()})
                          .foregroundColor(Color::white());
    const Environment environment = drawingIn("systemSmall", "accented");
    const auto alone = drawView(view, environment, engine, now);
    ASSERT_NE(alone, nullptr);
    expectEveryThreadDraws(alone->png(), 3, [&] {
        const TextEngine own;
        return drawView(view, environment, own, now);
    });
}

// One text engine is shared by threads that measure and draw at once: each gets the picture one
// thread alone draws with an engine of its own.
TEST_F(ViewDrawingTests, ThreadsShareOneTextEngine) {
    setSystemSymbolFolder(SYMBOLS_DIR);
    const View view =
        VStack({Text(std::string("Blood Oxygen")).font(Font::system(17, Font::Weight::semibold)),
                Text(now.addingTimeInterval(-7500), Text::DateStyle::relative),
                Text(LocalizedStringKey{Image::systemName("lungs.fill"), " 97 %"})})
            .foregroundColor(Color::white());
    const Environment environment = drawingIn("systemMedium");
    const auto alone = drawView(view, environment, engine, now);
    ASSERT_NE(alone, nullptr);
    const TextEngine shared;
    expectEveryThreadDraws(alone->png(), 5, [&] { return drawView(view, environment, shared, now); });
}

} // namespace
} // namespace ui::drawing
