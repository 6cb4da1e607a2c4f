/*
 * Checks that the layout engine places views where expected and that drawing turns them into the
 * right pixels. Each test builds a View tree from the small builders, and `place` turns it into a
 * Drawable tree through DrawableBuilder and lays it out in a given space. The result is a tree of
 * Placed frames that tests walk by child-index paths. Drawing tests then paint a Placed tree onto
 * a Canvas under a paint mode and sample pixels. The last test defines a node kind and a modifier
 * outside the framework to show they outline, lay out and paint like built-in ones.
 */
#include "ui/Image.h"
#include "ui/Outline.h"
#include "ui/OutlineWriter.h"
#include "ui/Shape.h"
#include "ui/Text.h"
#include "ui/drawing/CanvasContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

namespace ui::drawing {
namespace {

using uikit::CGRect;
using uikit::CGSize;

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr Color red{1, 0, 0, 1};
constexpr Color blue{0, 0, 1, 1};
constexpr Color grey{0.5, 0.5, 0.5, 1};

// Small builders, so that a tree in a test reads like the views it stands for.
View text(std::string value, double size = 16, Font::Weight weight = Font::Weight::regular) {
    // A font size and weight are given so the caption's measured size in `textBlock` matches what
    // layout will use for the same string.
    return Text(std::move(value)).font(Font::system(size, weight));
}
TextBlock textBlock(std::string value, double size = 16, Font::Weight weight = Font::Weight::regular) {
    return {{TextRun(std::move(value), Font::system(size, weight), Color::black())}, {}, {}};
}
// Fills an RGBA bitmap of `size` points at scale 1 with one colour, so every sampled pixel of the
// image is `fill`. Alpha is forced to 255 whatever `fill` says, and components are truncated, so
// 0.5 becomes 127.
Image image(CGSize size, bool resizable, Color fill = red) {
    auto bitmap =
        uikit::Bitmap::make(static_cast<std::size_t>(size.width), static_cast<std::size_t>(size.height));
    // Steps four bytes at a time because each pixel is red, green, blue and alpha in that order.
    for (std::size_t i = 0; i < bitmap->pixels().size(); i += 4) {
        bitmap->pixels()[i] = static_cast<std::uint8_t>(fill.components().red * 255);
        bitmap->pixels()[i + 1] = static_cast<std::uint8_t>(fill.components().green * 255);
        bitmap->pixels()[i + 2] = static_cast<std::uint8_t>(fill.components().blue * 255);
        bitmap->pixels()[i + 3] = 255;
    }
    const Image picture(uikit::UIImage::fromBitmap(std::move(*bitmap), 1));
    // Only a resizable picture stretches to a frame; the "not resizable" case below shows the
    // other one keeping its bitmap size.
    return resizable ? picture.resizable() : picture;
}
View maxFrame(const View& child, Alignment alignment) {
    // An infinite maximum on both axes makes the frame take the whole offer and place the child
    // inside it by `alignment`.
    return child.frame(FlexibleFrame{.maxWidth = infinity, .maxHeight = infinity, .alignment = alignment});
}

// Compares each coordinate on its own so a failure names the component that differs, tagged with
// `what`.
void expectFrame(const Placed& placed, CGRect expected, const char* what) {
    EXPECT_DOUBLE_EQ(placed.frame.origin.x, expected.origin.x) << what;
    EXPECT_DOUBLE_EQ(placed.frame.origin.y, expected.origin.y) << what;
    EXPECT_DOUBLE_EQ(placed.frame.size.width, expected.size.width) << what;
    EXPECT_DOUBLE_EQ(placed.frame.size.height, expected.size.height) << what;
}

// Follows child indexes from the root.
const Placed& at(const Placed& root, std::initializer_list<std::size_t> path) {
    const Placed* p = &root;
    for (std::size_t i : path)
        p = &p->children.at(i);
    return *p;
}

class LayoutTests : public ::testing::Test {
protected:
    // The view built as it is drawn, and laid out in a space; the tree is kept for the test.
    Placed place(const View& view, CGSize space) {
        // The built tree is moved into `trees_` before layout, and `layout.place` is handed the
        // stored pointer. The tree therefore lives as long as the fixture, through any later
        // drawing of the result.
        trees_.push_back(DrawableBuilder(family, renderingStyleKey.defaultValue, {}).build(view));
        return layout.place(*trees_.back(), space);
    }

    TextEngine engine;
    Layout layout{engine};
    const Family family{"test", {170, 170}, 1, {}, Color::white(), Color::black(), 17};
    const CGSize small{170, 170};
    const CGSize medium{364, 170};

private:
    std::vector<std::unique_ptr<Drawable>> trees_;
};

// The app placeholder: a background filling the widget, an 84-point icon 8 points above its
// name, the pair centred.
TEST_F(LayoutTests, IconAboveTextIsCentredOnItsBackground) {
    // Measured with the same text, size and weight as the caption below, so expected frames follow
    // whatever the text engine reports.
    const CGSize captionSize = engine.measure(textBlock("Sarventa app", 18, Font::Weight::medium));
    const View root = ZStack({grey, VStack(HorizontalAlignment::center, 8,
                                           {image({10, 10}, true).frame(84, 84),
                                            text("Sarventa app", 18, Font::Weight::medium)})});
    for (const CGSize family : {small, medium}) {
        const Placed placed = place(root, family);
        // Vertical start of the centred pair. In the small family with a caption 22 high: (170 −
        // (84 + 8 + 22)) / 2 = 28.
        const double top = (family.height - (84 + 8 + captionSize.height)) / 2;
        expectFrame(placed, {{0, 0}, family}, "root");
        expectFrame(at(placed, {0}), {{0, 0}, family}, "background");
        expectFrame(at(placed, {1, 0}), {{(family.width - 84) / 2, top}, {84, 84}}, "icon frame");
        // Path {1, 0, 0} is the image inside the 84-point frame; because it is resizable it fills
        // the frame exactly.
        expectFrame(at(placed, {1, 0, 0}), {{(family.width - 84) / 2, top}, {84, 84}}, "icon");
        // The caption starts at `top` + 84 + 8 = `top` + 92, centred across the width.
        expectFrame(at(placed, {1, 1}), {{(family.width - captionSize.width) / 2, top + 92}, captionSize},
                    "caption");
    }
}

TEST_F(LayoutTests, StacksShareTheirSpaceByFlexibility) {
    const struct {
        const char* what;
        View tree;
        CGSize space;
        // Each entry pairs a child-index path from the root, where an empty path means the root,
        // with the frame expected there.
        std::vector<std::pair<std::vector<std::size_t>, CGRect>> frames;
    } cases[] = {
        {"two colours share what spacing leaves",
         HStack({red, blue}),
         {100, 50},
         {{{0}, {{0, 0}, {46, 50}}}, {{1}, {{54, 0}, {46, 50}}}}},
        {"a fixed frame keeps its size, the colour takes the rest",
         HStack(VerticalAlignment::center, 10, {View(red).frame(24, 24), blue}),
         {100, 50},
         {{{0}, {{0, 13}, {24, 24}}}, {{1}, {{34, 0}, {66, 50}}}}},
        {"a spacer pushes a corner sign to the trailing edge, flush against it",
         HStack({Spacer(), View(red).frame(24, 24)}).padding(Edge::bottom | Edge::trailing, 8),
         {170, 170},
         {{{}, {{0, 69}, {170, 32}}}, {{0, 0}, {{0, 81}, {138, 0}}}, {{0, 1}, {{138, 69}, {24, 24}}}}},
        {"a spacer in a vertical stack pushes its followers down",
         VStack(HorizontalAlignment::center, 4, {Spacer(), View(red).frame(18, 18)}).frame(82, 82),
         {170, 170},
         {{{0, 0}, {{85, 44}, {0, 60}}}, {{0, 1}, {{76, 108}, {18, 18}}}}},
        {"vertical stack alignment and zero spacing",
         VStack(HorizontalAlignment::leading, 0, {View(red).frame(40, 10), View(blue).frame(80, 20)}),
         {170, 170},
         {{{}, {{45, 70}, {80, 30}}}, {{0}, {{45, 70}, {40, 10}}}, {{1}, {{45, 80}, {80, 20}}}}},
        {"layers are aligned in the largest",
         ZStack(Alignment::bottomTrailing, {View(red).frame(60, 40), View(blue).frame(20, 20)}),
         {100, 100},
         {{{}, {{20, 30}, {60, 40}}}, {{1}, {{60, 50}, {20, 20}}}}},
    };
    // Same path-walking loop as `at`, but over a runtime vector of indexes.
    for (const auto& c : cases) {
        const Placed placed = place(c.tree, c.space);
        for (const auto& [path, expected] : c.frames) {
            const Placed* p = &placed;
            for (std::size_t i : path)
                p = &p->children.at(i);
            expectFrame(*p, expected, c.what);
        }
    }
}

TEST_F(LayoutTests, FramesPaddingAndAspectRatios) {
    const struct {
        const char* what;
        View tree;
        CGSize space;
        std::vector<std::pair<std::vector<std::size_t>, CGRect>> frames;
    } cases[] = {
        {"a maximal frame fills the space and puts its content top-leading",
         maxFrame(View(red).frame(30, 10), Alignment::topLeading),
         {172, 76},
         {{{}, {{0, 0}, {172, 76}}}, {{0}, {{0, 0}, {30, 10}}}}},
        {"padding insets the content on its edges only",
         View(red).padding(Edge::top, 9).padding(Edge::bottom, 12),
         {170, 170},
         {{{}, {{0, 0}, {170, 170}}}, {{0, 0}, {{0, 9}, {170, 149}}}}},
        {"a photo scaled to fill overflows its 82-point frame, centred",
         image({30, 20}, true).scaledToFill().clipShape(Circle()).frame(82, 82),
         {170, 170},
         {{{}, {{44, 44}, {82, 82}}}, {{0}, {{23.5, 44}, {123, 82}}}, {{0, 0, 0}, {{23.5, 44}, {123, 82}}}}},
        {"a symbol fitted in a 25-point-wide frame keeps its ratio",
         image({20, 10}, true).scaledToFit().frame(25, std::nullopt),
         {76, 76},
         {{{}, {{25.5, 31.75}, {25, 12.5}}}, {{0}, {{25.5, 31.75}, {25, 12.5}}}}},
        {"an image that is not resizable keeps its own size",
         image({20, 10}, false).frame(84, 84),
         {100, 100},
         {{{0}, {{40, 45}, {20, 10}}}}},
        {"a ratio of one in a square frame",
         image({30, 10}, true).aspectRatio(1.0, ContentMode::fit).frame(18, 18),
         {18, 18},
         {{{0}, {{0, 0}, {18, 18}}}}},
        {"a minimum width around a child wider than the offer takes the offer, the child centred",
         View(red).frame(200, 20).frame(FlexibleFrame{.minWidth = 10}),
         {100, 100},
         {{{}, {{0, 40}, {100, 20}}}, {{0}, {{-50, 40}, {200, 20}}}}},
        {"a minimum height around a child taller than the offer takes the offer, the child centred",
         View(red).frame(20, 200).frame(FlexibleFrame{.minHeight = 10}),
         {100, 100},
         {{{}, {{40, 0}, {20, 100}}}, {{0}, {{40, -50}, {20, 200}}}}},
    };
    for (const auto& c : cases) {
        const Placed placed = place(c.tree, c.space);
        for (const auto& [path, expected] : c.frames) {
            const Placed* p = &placed;
            for (std::size_t i : path)
                p = &p->children.at(i);
            expectFrame(*p, expected, c.what);
        }
    }
}

TEST_F(LayoutTests, TextWrapsToTheSpaceItIsOffered) {
    const CGSize ideal = engine.measure(textBlock("Alexandra Konstantinopoulou", 16, Font::Weight::medium));
    // The string must be wider than the 82 − 2 × 4 = 74 points left inside the padding, otherwise
    // no wrap is forced and the height check means nothing.
    ASSERT_GT(ideal.width, 74);
    const View tree = text("Alexandra Konstantinopoulou", 16, Font::Weight::medium)
                          .padding(EdgeSet::horizontal, 4)
                          .frame(82, 82);
    const Placed placed = place(tree, {82, 82});
    const Placed& laidOut = at(placed, {0, 0});
    EXPECT_LE(laidOut.frame.size.width, 74);
    // More than one and a half times the one-line height shows the text took at least a second
    // line.
    EXPECT_GT(laidOut.frame.size.height, ideal.height * 1.5);
    EXPECT_GE(laidOut.frame.origin.x, 4);
}

TEST_F(LayoutTests, GaugeIsASquareWithItsLabelsInside) {
    const View gauge = Gauge(0.8, {0, 1}, View(red).frame(10, 10), text("97", 16, Font::Weight::semibold));
    const Placed placed = place(gauge, {76, 76});
    expectFrame(placed, {{0, 0}, {76, 76}}, "gauge");
    // Child 0 is the value text; both midpoints on 38 put it at the centre of the 76-point square.
    const CGRect value = at(placed, {0}).frame;
    EXPECT_DOUBLE_EQ(value.origin.x + value.size.width / 2, 38);
    EXPECT_DOUBLE_EQ(value.origin.y + value.size.height / 2, 38);
    // The label sits in the opening, its lower corners 1.52 points (2 %) inside the circle.
    const double bottom = 38 + std::sqrt(36.48 * 36.48 - 5 * 5);
    expectFrame(at(placed, {1}), {{33, bottom - 10}, {10, 10}}, "label in the opening");
}

TEST_F(LayoutTests, StrangeSizesLayOutWithoutHarm) {
    // Negative spacing and padding, 1e300 padding, a negative width with infinite height, a zero
    // aspect ratio and empty views. The test passes if layout keeps all five children and drawing
    // completes, in zero, huge and ordinary spaces.
    const View tree = VStack(HorizontalAlignment::center, -5,
                             {text("97").padding(Edge::top | Edge::leading, -10).padding(Edge::bottom, 1e300),
                              View(red).frame(-3, infinity), View(blue).aspectRatio(0.0, ContentMode::fill),
                              EmptyView().frame(std::nullopt, std::nullopt), EmptyView().padding(0)});
    for (const CGSize space : {CGSize{0, 0}, CGSize{1e300, 1e300}, CGSize{170, 170}}) {
        const Placed placed = place(tree, space);
        EXPECT_EQ(placed.children.size(), 5u);
        auto canvas = Canvas::make({170, 170}, 1);
        // The canvas is always 170×170, so frames from the huge and zero spaces are drawn onto a
        // canvas that does not match them.
        draw(*canvas, engine, placed, PaintMode::asIs());
    }
}

TEST_F(LayoutTests, DrawingShowsBackgroundIconAndRing) {
    const View root = ZStack({grey,
                              VStack(HorizontalAlignment::center, 8,
                                     {image({10, 10}, true, blue).frame(84, 84), text("Sarventa app")}),
                              Circle().stroke(red, 4).frame(160, 160)});
    // Laid out once at 170 points; each case redraws the same frames at scale 3, a 510-pixel
    // canvas.
    const Placed placed = place(root, small);
    const struct {
        const char* what;
        PaintMode mode;
        Color background;
        Color icon;
        Color ring;
    } cases[] = {
        {"full colour", PaintMode::asIs(), grey, blue, red},
        {"grey levels",
         PaintMode::grey(),
         {0.5, 0.5, 0.5, 1},
         {0.0722, 0.0722, 0.0722, 1},
         {0.2126, 0.2126, 0.2126, 1}},
        // Tinted layers lay their alpha over one another; the dark blue icon adds little.
        {"tinted",
         PaintMode::tinted(Color::white().opacity(0.5)),
         {1, 1, 1, 0.5},
         {1, 1, 1, 0.5 + 0.5 * 0.5 * 0.0722},
         {1, 1, 1, 0.75}},
    };
    for (const auto& c : cases) {
        auto canvas = Canvas::make(small, 3);
        canvas->setPaintMode(c.mode);
        draw(*canvas, engine, placed, PaintMode::tinted(red));
        const CGRect icon = at(placed, {1, 0}).frame;
        const auto near = [&](Color actualColour, Color expectedColour, const char* where) {
            const auto actual = actualColour.components(), expected = expectedColour.components();
            EXPECT_NEAR(actual.red, expected.red, 0.02) << c.what << " " << where;
            EXPECT_NEAR(actual.green, expected.green, 0.02) << c.what << " " << where;
            EXPECT_NEAR(actual.blue, expected.blue, 0.02) << c.what << " " << where;
            EXPECT_NEAR(actual.alpha, expected.alpha, 0.02) << c.what << " " << where;
        };
        // Pixel (3, 3) at scale 3 is point (1, 1), where only the background layer lies.
        near(canvas->pixel(3, 3), c.background, "corner");
        // The icon's frame origin plus 42 is its centre; times 3 converts points to pixels.
        near(canvas->pixel(static_cast<std::size_t>((icon.origin.x + 42) * 3),
                           static_cast<std::size_t>((icon.origin.y + 42) * 3)),
             c.icon, "icon");
        // Pixel (255, 15) is point (85, 5). The 160 ring frame is centred at 5..165, so this is
        // the top of its 4-point stroke.
        near(canvas->pixel(255, 15), c.ring, "ring");
    }
}

TEST_F(LayoutTests, AccentableNodesTakeTheAccentWhenTinted) {
    const View root = HStack(VerticalAlignment::center, 0,
                             {View(red).frame(20, 20), View(red).frame(20, 20).widgetAccentable()});
    const Placed placed = place(root, {40, 20});
    const Color accent{0.2, 0.6, 1, 1};
    for (const bool tinted : {false, true}) {
        auto canvas = Canvas::make({40, 20}, 1);
        if (tinted)
            canvas->setPaintMode(PaintMode::tinted(Color::white()));
        draw(*canvas, engine, placed, PaintMode::tinted(accent));
        // Without the tinted mode both squares keep red, and the accent passed to `draw` changes
        // nothing. With it, the plain square becomes the white tint and only the accentable one
        // takes the accent.
        EXPECT_EQ(canvas->pixel(10, 10), tinted ? Color(1, 1, 1) : red);
        const auto second = canvas->pixel(30, 10).components();
        EXPECT_NEAR(second.blue, tinted ? accent.components().blue : 0, 0.01);
        EXPECT_NEAR(second.red, tinted ? accent.components().red : 1, 0.01);
    }
}

// A view kind of a program's own, known nowhere in the framework: a ring showing a share of a
// whole. It measures, paints and prints itself.
class ShareRingDrawable final : public Drawable {
public:
    ShareRingDrawable(double share, Color color)
        : share_(share)
        , color_(color) {}
    std::string_view name() const override { return "ShareRing"; }
    // A square as large as the smaller side offered; 30 points where nothing bounds it.
    Size sizeThatFits(Proposal p, const LayoutContext&) const override {
        const double side = std::min(layout::orDefault(p.width, 30), layout::orDefault(p.height, 30));
        return {side, side};
    }
    // Clockwise from the top.
    void paint(GraphicsContext& context, const Placed& placed, const Painter&) const override {
        const Rect f = placed.frame;
        const Point centre{f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2};
        const double start = -std::numbers::pi / 2;
        // The radius is half the smaller side less 2, half the 4-point line width, so the stroke
        // stays inside the frame. The arc sweeps 2π × `share_` from −π/2.
        context.strokeArc(centre, std::min(f.size.width, f.size.height) / 2 - 2, start,
                          start + 2 * std::numbers::pi * share_, 4, color_);
    }

private:
    double share_;
    Color color_;
};

struct ShareRingNode {
    double share = 0;
    // Supplies the node's line in `outline`, printing the share through `outlining::number` (0.25
    // prints as "0.25").
    NodeOutline describe() const { return {"ShareRing(" + outlining::number(share) + ")"}; }
    std::unique_ptr<Drawable> makeDrawable(const View&, const DrawableBuilder& builder,
                                           const Inherited& inherited) const {
        // The colour comes from `builder.foreground(inherited)`, so a `foregroundColor` applied
        // after the modifier still reaches the ring.
        return std::make_unique<ShareRingDrawable>(share, builder.foreground(inherited));
    }
};

// A modifier of its own too: room on every side, built from the framework's padding.
struct Margin {
    double length = 0;
    // Writes the modifier's line under its node, as the expected outline shows indented under
    // "ShareRing(0.25)".
    void outline(OutlineWriter& writer) const { writer.line(".margin(" + outlining::number(length) + ")"); }
    std::unique_ptr<Drawable> wrap(std::unique_ptr<Drawable> content, const DrawableBuilder&,
                                   const Inherited&) const {
        // Wraps the content in the framework's padding with the same inset on all four edges.
        return std::make_unique<PaddingDrawable>(std::move(content),
                                                 EdgeInsets{length, length, length, length});
    }
};

TEST_F(LayoutTests, AKindAndAModifierFromOutsideTheFrameworkLayOutPaintAndPrint) {
    const View ring = View::make(ShareRingNode{0.25}).modified(Margin{5}).foregroundColor(Color::blue());
    const View view = HStack(VerticalAlignment::center, 0, {ring, Spacer()});
    EXPECT_EQ(outline(view), "HStack(spacing: 0)\n"
                             "  ShareRing(0.25)\n"
                             "    .margin(5)\n"
                             "    .foregroundColor(Color.blue)\n"
                             "  Spacer\n");
    // Both lookups read through the public View accessors, showing the node and modifier values
    // survive construction unchanged.
    ASSERT_TRUE(view.children().at(0).modifier<Margin>());
    EXPECT_EQ(view.children().at(0).as<ShareRingNode>()->share, 0.25);

    // The ring is the less flexible child: it takes its square of what the stack offers, the
    // spacer the rest.
    const Placed placed = place(view, {100, 40});
    // The stack offers 40 of height. The margin proposes 30×30 to the ring and adds 5 on each
    // side, so it spans 40×40 at the origin.
    expectFrame(at(placed, {0}), {{0, 0}, {40, 40}}, "margin");
    expectFrame(at(placed, {0, 0}), {{5, 5}, {30, 30}}, "ring");
    // The spacer takes 100 − 40 = 60 and, being zero high, sits at the vertical middle, y 20.
    expectFrame(at(placed, {1}), {{40, 20}, {60, 0}}, "spacer");

    // A quarter from the top clockwise, in the foreground colour passed down to it.
    auto canvas = Canvas::make({100, 40}, 1);
    draw(*canvas, engine, placed, PaintMode::asIs());
    // The ring centre is (20, 20) with radius 13. Point (29, 10) lies about 13.5 away in the
    // upper-right quarter, inside the stroke swept from the top.
    const auto drawn = canvas->pixel(29, 10).components(), blueParts = Color::blue().components();
    EXPECT_NEAR(drawn.blue, blueParts.blue, 0.02);
    EXPECT_NEAR(drawn.green, blueParts.green, 0.02);
    EXPECT_NEAR(drawn.alpha, 1, 0.02);
    // Point (10, 29) lies in the lower-left quarter, which a 0.25 share never reaches.
    EXPECT_EQ(canvas->pixel(10, 29).components().alpha, 0) << "the rest of the circle stays clear";
}

} // namespace
} // namespace ui::drawing
