#include "ui/drawing/Layout.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

namespace ui::drawing {
namespace {

using uikit::CGRect;
using uikit::CGSize;
using Kind = Element::Kind;

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr Color red{1, 0, 0, 1};
constexpr Color blue{0, 0, 1, 1};
constexpr Color grey{0.5, 0.5, 0.5, 1};

// Small builders, so that a tree in a test reads like the views it stands for.
Element node(Kind kind, std::initializer_list<Element> children = {}) {
    Element e;
    e.kind = kind;
    e.children = children;
    return e;
}
Element stack(Kind kind, std::optional<double> spacing, Alignment alignment,
              std::initializer_list<Element> children) {
    Element e = node(kind, children);
    e.spacing = spacing;
    e.alignment = alignment;
    return e;
}
Element color(Color c) {
    Element e = node(Kind::color);
    e.color = c;
    return e;
}
Element text(std::string value, double size = 16, Font::Weight weight = Font::Weight::regular) {
    Element e = node(Kind::text);
    e.text.runs.push_back({std::move(value), Font::system(size, weight), Color::black()});
    return e;
}
Element image(CGSize size, bool resizable, Color fill = red) {
    auto bitmap =
        uikit::Bitmap::make(static_cast<std::size_t>(size.width), static_cast<std::size_t>(size.height));
    for (std::size_t i = 0; i < bitmap->pixels().size(); i += 4) {
        bitmap->pixels()[i] = static_cast<std::uint8_t>(fill.components().red * 255);
        bitmap->pixels()[i + 1] = static_cast<std::uint8_t>(fill.components().green * 255);
        bitmap->pixels()[i + 2] = static_cast<std::uint8_t>(fill.components().blue * 255);
        bitmap->pixels()[i + 3] = 255;
    }
    Element e = node(Kind::image);
    e.image = uikit::UIImage::fromBitmap(std::move(*bitmap), 1);
    e.resizable = resizable;
    return e;
}
Element frame(Element child, std::optional<double> width, std::optional<double> height,
              Alignment alignment = {}) {
    Element e = node(Kind::frame, {std::move(child)});
    e.width = width;
    e.height = height;
    e.alignment = alignment;
    return e;
}
Element maxFrame(Element child, Alignment alignment) {
    Element e = node(Kind::flexibleFrame, {std::move(child)});
    e.maxWidth = infinity;
    e.maxHeight = infinity;
    e.alignment = alignment;
    return e;
}
Element padding(Element child, EdgeInsets insets) {
    Element e = node(Kind::padding, {std::move(child)});
    e.insets = insets;
    return e;
}
Element ratio(Element child, std::optional<double> value, ContentMode mode) {
    Element e = node(Kind::aspectRatio, {std::move(child)});
    e.ratio = value;
    e.contentMode = mode;
    return e;
}
Element circle(std::optional<Color> fill, std::optional<Color> stroke = std::nullopt) {
    Element e = node(Kind::shape);
    e.shape = {ShapeKind::circle};
    e.fill = fill;
    e.stroke = stroke;
    e.lineWidth = 4;
    return e;
}
Element clip(Element child) {
    Element e = node(Kind::clip, {std::move(child)});
    e.shape = {ShapeKind::circle};
    return e;
}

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
    TextEngine engine;
    Layout layout{engine};
    const CGSize small{170, 170};
    const CGSize medium{364, 170};
};

// The app placeholder: a background filling the widget, an 84-point icon 8 points above its
// name, the pair centred.
TEST_F(LayoutTests, IconAboveTextIsCentredOnItsBackground) {
    const Element caption = text("Sarventa app", 18, Font::Weight::medium);
    const CGSize captionSize = engine.measure(caption.text);
    const Element root =
        stack(Kind::zstack, {}, {},
              {color(grey), stack(Kind::vstack, 8, {}, {frame(image({10, 10}, true), 84, 84), caption})});
    for (const CGSize family : {small, medium}) {
        const Placed placed = layout.place(root, family);
        const double top = (family.height - (84 + 8 + captionSize.height)) / 2;
        expectFrame(placed, {{0, 0}, family}, "root");
        expectFrame(at(placed, {0}), {{0, 0}, family}, "background");
        expectFrame(at(placed, {1, 0}), {{(family.width - 84) / 2, top}, {84, 84}}, "icon frame");
        expectFrame(at(placed, {1, 0, 0}), {{(family.width - 84) / 2, top}, {84, 84}}, "icon");
        expectFrame(at(placed, {1, 1}), {{(family.width - captionSize.width) / 2, top + 92}, captionSize},
                    "caption");
    }
}

TEST_F(LayoutTests, StacksShareTheirSpaceByFlexibility) {
    const struct {
        const char* what;
        Element tree;
        CGSize space;
        std::vector<std::pair<std::vector<std::size_t>, CGRect>> frames;
    } cases[] = {
        {"two colours share what spacing leaves",
         stack(Kind::hstack, {}, {}, {color(red), color(blue)}),
         {100, 50},
         {{{0}, {{0, 0}, {46, 50}}}, {{1}, {{54, 0}, {46, 50}}}}},
        {"a fixed frame keeps its size, the colour takes the rest",
         stack(Kind::hstack, 10, {}, {frame(color(red), 24, 24), color(blue)}),
         {100, 50},
         {{{0}, {{0, 13}, {24, 24}}}, {{1}, {{34, 0}, {66, 50}}}}},
        {"a spacer pushes a corner sign to the trailing edge, flush against it",
         padding(stack(Kind::hstack, {}, {}, {node(Kind::spacer), frame(color(red), 24, 24)}), {0, 0, 8, 8}),
         {170, 170},
         {{{}, {{0, 69}, {170, 32}}}, {{0, 0}, {{0, 81}, {138, 0}}}, {{0, 1}, {{138, 69}, {24, 24}}}}},
        {"a spacer in a vertical stack pushes its followers down",
         frame(stack(Kind::vstack, 4, {}, {node(Kind::spacer), frame(color(red), 18, 18)}), 82, 82),
         {170, 170},
         {{{0, 0}, {{85, 44}, {0, 60}}}, {{0, 1}, {{76, 108}, {18, 18}}}}},
        {"vertical stack alignment and zero spacing",
         stack(Kind::vstack, 0, {HorizontalAlignment::leading},
               {frame(color(red), 40, 10), frame(color(blue), 80, 20)}),
         {170, 170},
         {{{}, {{45, 70}, {80, 30}}}, {{0}, {{45, 70}, {40, 10}}}, {{1}, {{45, 80}, {80, 20}}}}},
        {"layers are aligned in the largest",
         stack(Kind::zstack, {}, {HorizontalAlignment::trailing, VerticalAlignment::bottom},
               {frame(color(red), 60, 40), frame(color(blue), 20, 20)}),
         {100, 100},
         {{{}, {{20, 30}, {60, 40}}}, {{1}, {{60, 50}, {20, 20}}}}},
    };
    for (const auto& c : cases) {
        const Placed placed = layout.place(c.tree, c.space);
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
        Element tree;
        CGSize space;
        std::vector<std::pair<std::vector<std::size_t>, CGRect>> frames;
    } cases[] = {
        {"a maximal frame fills the space and puts its content top-leading",
         maxFrame(frame(color(red), 30, 10), {HorizontalAlignment::leading, VerticalAlignment::top}),
         {172, 76},
         {{{}, {{0, 0}, {172, 76}}}, {{0}, {{0, 0}, {30, 10}}}}},
        {"padding insets the content on its edges only",
         padding(color(red), {9, 0, 12, 0}),
         {170, 170},
         {{{}, {{0, 0}, {170, 170}}}, {{0}, {{0, 9}, {170, 149}}}}},
        {"a photo scaled to fill overflows its 82-point frame, centred",
         frame(clip(ratio(image({30, 20}, true), {}, ContentMode::fill)), 82, 82),
         {170, 170},
         {{{}, {{44, 44}, {82, 82}}}, {{0}, {{23.5, 44}, {123, 82}}}, {{0, 0, 0}, {{23.5, 44}, {123, 82}}}}},
        {"a symbol fitted in a 25-point-wide frame keeps its ratio",
         frame(ratio(image({20, 10}, true), {}, ContentMode::fit), 25, {}),
         {76, 76},
         {{{}, {{25.5, 31.75}, {25, 12.5}}}, {{0}, {{25.5, 31.75}, {25, 12.5}}}}},
        {"an image that is not resizable keeps its own size",
         frame(image({20, 10}, false), 84, 84),
         {100, 100},
         {{{0}, {{40, 45}, {20, 10}}}}},
        {"a ratio of one in a square frame",
         frame(ratio(image({30, 10}, true), 1.0, ContentMode::fit), 18, 18),
         {18, 18},
         {{{0}, {{0, 0}, {18, 18}}}}},
    };
    for (const auto& c : cases) {
        const Placed placed = layout.place(c.tree, c.space);
        for (const auto& [path, expected] : c.frames) {
            const Placed* p = &placed;
            for (std::size_t i : path)
                p = &p->children.at(i);
            expectFrame(*p, expected, c.what);
        }
    }
}

TEST_F(LayoutTests, TextWrapsToTheSpaceItIsOffered) {
    const Element name = text("Alexandra Konstantinopoulou", 16, Font::Weight::medium);
    const CGSize ideal = engine.measure(name.text);
    ASSERT_GT(ideal.width, 74);
    const Element tree = frame(padding(name, {0, 4, 0, 4}), 82, 82);
    const Placed placed = layout.place(tree, {82, 82});
    const Placed& laidOut = at(placed, {0, 0});
    EXPECT_LE(laidOut.frame.size.width, 74);
    EXPECT_GT(laidOut.frame.size.height, ideal.height * 1.5);
    EXPECT_GE(laidOut.frame.origin.x, 4);
}

TEST_F(LayoutTests, GaugeIsASquareWithItsLabelsInside) {
    Element gauge = node(Kind::gauge, {text("97", 16, Font::Weight::semibold), frame(color(red), 10, 10)});
    gauge.fraction = 0.8;
    const Placed placed = layout.place(gauge, {76, 76});
    expectFrame(placed, {{0, 0}, {76, 76}}, "gauge");
    const CGRect value = at(placed, {0}).frame;
    EXPECT_DOUBLE_EQ(value.origin.x + value.size.width / 2, 38);
    EXPECT_DOUBLE_EQ(value.origin.y + value.size.height / 2, 38);
    expectFrame(at(placed, {1}), {{33, 66}, {10, 10}}, "label in the opening");
}

TEST_F(LayoutTests, StrangeSizesLayOutWithoutHarm) {
    const Element tree =
        stack(Kind::vstack, -5, {},
              {padding(text("97"), {-10, -10, 1e300, 0}), frame(color(red), -3, infinity),
               ratio(color(blue), 0.0, ContentMode::fill), node(Kind::frame), node(Kind::padding)});
    for (const CGSize space : {CGSize{0, 0}, CGSize{1e300, 1e300}, CGSize{170, 170}}) {
        const Placed placed = layout.place(tree, space);
        EXPECT_EQ(placed.children.size(), 5u);
        auto canvas = Canvas::make({170, 170}, 1);
        draw(*canvas, engine, placed, PaintMode::asIs());
    }
}

TEST_F(LayoutTests, DrawingShowsBackgroundIconAndRing) {
    const Element root =
        stack(Kind::zstack, {}, {},
              {color(grey),
               stack(Kind::vstack, 8, {}, {frame(image({10, 10}, true, blue), 84, 84), text("Sarventa app")}),
               frame(circle(std::nullopt, red), 160, 160)});
    const Placed placed = layout.place(root, small);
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
        near(canvas->pixel(3, 3), c.background, "corner");
        near(canvas->pixel(static_cast<std::size_t>((icon.origin.x + 42) * 3),
                           static_cast<std::size_t>((icon.origin.y + 42) * 3)),
             c.icon, "icon");
        near(canvas->pixel(255, 15), c.ring, "ring");
    }
}

TEST_F(LayoutTests, AccentableNodesTakeTheAccentWhenTinted) {
    Element accented = node(Kind::accentable, {frame(color(red), 20, 20)});
    const Element root = stack(Kind::hstack, 0, {}, {frame(color(red), 20, 20), accented});
    const Placed placed = layout.place(root, {40, 20});
    const Color accent{0.2, 0.6, 1, 1};
    for (const bool tinted : {false, true}) {
        auto canvas = Canvas::make({40, 20}, 1);
        if (tinted)
            canvas->setPaintMode(PaintMode::tinted(Color::white()));
        draw(*canvas, engine, placed, PaintMode::tinted(accent));
        EXPECT_EQ(canvas->pixel(10, 10), tinted ? Color(1, 1, 1) : red);
        const auto second = canvas->pixel(30, 10).components();
        EXPECT_NEAR(second.blue, tinted ? accent.components().blue : 0, 0.01);
        EXPECT_NEAR(second.red, tinted ? accent.components().red : 1, 0.01);
    }
}

} // namespace
} // namespace ui::drawing
