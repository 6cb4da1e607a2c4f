/*
 * Checks the text outline of view trees and the behaviour behind it. ViewTest points the main
 * bundle at a fixture bundle and clears the preferred languages before each test, then restores
 * both afterwards. expectOutlines compares outline() of lazily built views against expected
 * strings, indented two spaces per nesting level. Other tests cover custom views built for a given
 * environment, localization into a second language, URLs, modifiers that leave the original
 * untouched, typed tree access, colours, concurrent colour creation, picture loading and fonts.
 */
#include "foundation/ISO8601.h"
#include "foundation/PreferredLanguages.h"
#include "foundation/URLComponents.h"
#include "ui/Image.h"
#include "ui/Outline.h"
#include "ui/Shape.h"
#include "ui/Text.h"
#include "uikit/Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <type_traits>

namespace ui {
namespace {

// UI_FIXTURES_DIR comes from the build; the bundle under it holds the assets, colours and tables
// the tests look up.
const std::filesystem::path fixture = std::filesystem::path(UI_FIXTURES_DIR) / "bundle";

// Every test looks its resources up in the fixture bundle, in the development language unless
// it says otherwise.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept so TearDown can put back whatever bundle was main before, rather than a fixed one.
        previous_ = foundation::Bundle::main();
        foundation::Bundle::setMain(foundation::Bundle(fixture));
        // An empty list rather than nullopt, so no user language is preferred during the test.
        foundation::setPreferredLanguages(std::vector<std::string>{});
    }
    void TearDown() override {
        // Replaces the languages set by SetUp or by the test itself before the bundle is restored.
        foundation::setPreferredLanguages(std::nullopt);
        foundation::Bundle::setMain(*previous_);
    }

private:
    std::optional<foundation::Bundle> previous_;
};

// One named expectation. The view is a function, so each tree is built inside the fixture, with
// its bundle and languages in place.
struct OutlineCase {
    std::string name;
    std::function<View()> view;
    std::string expected;
};

// EXPECT_EQ rather than ASSERT, so every case is checked and each failure names its case.
void expectOutlines(const std::vector<OutlineCase>& cases, const Environment& environment = {}) {
    for (const auto& c : cases)
        EXPECT_EQ(outline(c.view(), environment), c.expected) << c.name;
}

using OutlineOfEachKind = ViewTest;

TEST_F(OutlineOfEachKind, Containers) {
    expectOutlines({
        {"stacks with and without their defaults",
         [] {
             // Defaults are omitted: center alignment and absent spacing print a bare head, while
             // an explicit spacing of 0 is printed. An empty child list prints only the head.
             return ZStack(Alignment::bottomTrailing,
                           {VStack({Spacer()}), VStack(HorizontalAlignment::leading, 8, {}),
                            HStack(VerticalAlignment::top, {EmptyView()}),
                            HStack(VerticalAlignment::center, 0, {}), ZStack({})});
         },
         "ZStack(alignment: bottomTrailing)\n"
         "  VStack\n"
         "    Spacer\n"
         "  VStack(alignment: leading, spacing: 8)\n"
         "  HStack(alignment: top)\n"
         "    EmptyView\n"
         "  HStack(spacing: 0)\n"
         "  ZStack\n"},
        {"a group and the branches of an if",
         [] {
             // An If whose condition picks no branch shows no child; when there is an else branch,
             // the else view is shown.
             return Group({If(true, Text(std::string("then"))), If(false, Text(std::string("then"))),
                           If(false, Text(std::string("then")), Text(std::string("else")))});
         },
         "Group\n"
         "  If(true)\n"
         "    Text(\"then\")\n"
         "  If(false)\n"
         "  If(false)\n"
         "    Text(\"else\")\n"},
    });
}

TEST_F(OutlineOfEachKind, Texts) {
    // Dereferenced without a check, so the literal must parse.
    const auto date = *foundation::dateFromISO8601("2026-12-16T08:30:00Z");
    const auto value = Font::system(24, Font::Weight::semibold, Font::Design::rounded);
    const auto unit = Font::system(18, Font::Weight::semibold, Font::Design::rounded);
    expectOutlines({
        {"verbatim, with escapes kept on one line", [] { return Text(std::string("say \"97\"\nnow")); },
         "Text(\"say \\\"97\\\"\\nnow\")\n"},
        {"a localized key without a table entry", [] { return Text("Blood Oxygen"); },
         "Text(key: \"Blood Oxygen\")\n"},
        {"a key in another table", [] { return Text(LocalizedStringKey("Heart Rate"), "Watch"); },
         "Text(key: \"Heart Rate\", tableName: \"Watch\")\n"},
        {"an interpolated key with a symbol, a value and a text",
         [] {
             // Each non-text piece becomes a "%@" placeholder in the key; the outline then lists
             // the filled-in contents.
             return Text(LocalizedStringKey{Image::systemName("lungs.fill"), " ", interpolated("97"), " ",
                                            Text(std::string("Blood Oxygen"))});
         },
         "Text(key: \"%@ %@ %@\") Image(systemName: \"lungs.fill\") \" 97 Blood Oxygen\"\n"},
        {"a literal percent sign in an interpolated key is doubled",
         [] {
             // The literal "%" is doubled in the key so it is not read as a placeholder, yet it
             // shows once in the contents.
             return Text(LocalizedStringKey{interpolated("97"), "%"});
         },
         "Text(key: \"%@%%\") \"97%\"\n"},
        {"text styling on one text",
         [] {
             return Text(std::string("Heart Rate"))
                 .font(Font::system(11, Font::Weight::medium))
                 .foregroundColor(Color::white())
                 .lineLimit(1)
                 .multilineTextAlignment(TextAlignment::leading)
                 .fontWeight(Font::Weight::semibold);
         },
         "Text(\"Heart Rate\")\n"
         "  .font(system 11 medium)\n"
         "  .foregroundColor(Color.white)\n"
         "  .lineLimit(1)\n"
         "  .multilineTextAlignment(leading)\n"
         "  .fontWeight(semibold)\n"},
        {"joined texts keep their own fonts",
         [&] {
             // A foregroundStyle on the joined text is carried to each run, so both lines show it
             // alongside their own fonts.
             return (Text(std::string("97")).font(value) + Text("%").font(unit))
                 .foregroundStyle(Color::white());
         },
         "Text\n"
         "  + \"97\" .font(system 24 semibold rounded) .foregroundStyle(Color.white)\n"
         "  + \"%\" .font(system 18 semibold rounded) .foregroundStyle(Color.white)\n"},
        {"a relative date with monospaced digits",
         [&] {
             // A colour absent from the fixture catalogue is marked missing in its description.
             return Text(date, Text::DateStyle::relative)
                 .font(Font::system(16).monospacedDigit())
                 .foregroundColor(Color("Secondary"));
         },
         "Text(date: 2026-12-16T08:30:00Z, style: relative)\n"
         "  .font(system 16 regular monospacedDigit)\n"
         "  .foregroundColor(Color(\"Secondary\", missing))\n"},
    });
}

TEST_F(OutlineOfEachKind, ImagesShapesAndColours) {
    expectOutlines({
        {"an asset, resized and framed",
         [] { return Image("appIcon").resizable().frame(84, 84).background(Color("Blue"), Alignment::top); },
         "Image(\"appIcon\")\n"
         "  .resizable\n"
         "  .frame(width: 84, height: 84)\n"
         "  .background(Color(\"Blue\"), alignment: top)\n"},
        {"a missing asset as a template with a ratio",
         [] {
             // The outline lists resizable before renderingMode although they were called in the
             // other order, so image attributes do not follow call order.
             return Image("plus")
                 .renderingMode(TemplateRenderingMode::template_)
                 .resizable(EdgeInsets{1, 2, 3, 4}, ResizingMode::tile)
                 .aspectRatio(1, ContentMode::fit)
                 .padding(Edge::bottom, 8);
         },
         "Image(\"plus\", missing)\n"
         "  .resizable(capInsets: 1 2 3 4, resizingMode: tile)\n"
         "  .renderingMode(template)\n"
         "  .aspectRatio(1, fit)\n"
         "  .padding(bottom, 8)\n"},
        {"a symbol fitted into a width",
         [] { return Image::systemName("lungs.fill").resizable().scaledToFit().frame(25, std::nullopt); },
         "Image(systemName: \"lungs.fill\")\n"
         "  .resizable\n"
         "  .scaledToFit\n"
         "  .frame(width: 25)\n"},
        {"a photo kept in full colour, clipped to a circle",
         [] {
             // A 300 x 150 bitmap at scale 2 shows as 150 x 75 in the outline.
             auto photo = uikit::UIImage::fromBitmap(*uikit::Bitmap::make(300, 150), 2);
             return Image(photo)
                 .resizable()
                 .widgetAccentedRenderingMode(AccentedRenderingMode::fullColor)
                 .scaledToFill()
                 .frame(82, 82)
                 .clipShape(Circle());
         },
         "Image(uiImage: 150 x 75)\n"
         "  .resizable\n"
         "  .widgetAccentedRenderingMode(fullColor)\n"
         "  .scaledToFill\n"
         "  .frame(width: 82, height: 82)\n"
         "  .clipShape(Circle)\n"},
        {"shapes filled and stroked",
         [] {
             // Fields that are not given keep StrokeStyle's defaults and are left out of the
             // outline; the round cap and the dash differ from the defaults and are listed.
             const StrokeStyle dashed{.lineWidth = 2, .lineCap = LineCap::round, .dash = {3, 1.5}};
             // One circle has both fill and stroke; the rounded rectangles show cornerRadius for a
             // single value and cornerSize for two.
             return ZStack({Circle().fill(Color("Gray8")).stroke(Color("Blue"), 4),
                            RoundedRectangle(10, RoundedCornerStyle::continuous).fill(Color::clear()),
                            RoundedRectangle(Size{4, 6}).stroke(Color::blue(), dashed)});
         },
         "ZStack\n"
         "  Circle\n"
         "    .fill(Color(\"Gray8\", missing))\n"
         "    .stroke(Color(\"Blue\"), lineWidth: 4)\n"
         "  RoundedRectangle(cornerRadius: 10, style: continuous)\n"
         "    .fill(Color.clear)\n"
         "  RoundedRectangle(cornerSize: 4 x 6)\n"
         "    .stroke(Color.blue, lineWidth: 2, lineCap: round, dash: [3, 1.5])\n"},
        {"colours as views",
         [] {
             // Opacity on a Color value stays part of the colour's description; opacity on a View
             // becomes a modifier line.
             return HStack({Color::white().opacity(0.5), View(Color("Blue")).opacity(0.25)});
         },
         "HStack\n"
         "  Color.white.opacity(0.5)\n"
         "  Color(\"Blue\")\n"
         "    .opacity(0.25)\n"},
    });
}

TEST_F(OutlineOfEachKind, GaugesLinksAndWidgetModifiers) {
    expectOutlines({
        {"a gauge with both labels",
         [] {
             // The labels print after the modifiers, each under its own name, with their subtrees
             // indented below.
             return Gauge(97, {85, 100}, Image::systemName("lungs.fill"), Text(std::string("97")))
                 .gaugeStyle(GaugeStyle::accessoryCircular);
         },
         "Gauge(value: 97, in: 85...100)\n"
         "  .gaugeStyle(accessoryCircular)\n"
         "  label: Image(systemName: \"lungs.fill\")\n"
         "  currentValueLabel: Text(\"97\")\n"},
        {"a gauge without a label",
         [] {
             return Gauge(0, {85, 100}, EmptyView(),
                          Image::systemName("lungs.fill").resizable().scaledToFit().frame(25, std::nullopt));
         },
         "Gauge(value: 0, in: 85...100)\n"
         "  label: EmptyView\n"
         "  currentValueLabel: Image(systemName: \"lungs.fill\")\n"
         "    .resizable\n"
         "    .scaledToFit\n"
         "    .frame(width: 25)\n"},
        {"a link around its label",
         [] { return Link("widget-deeplink:addPhoto?user=anna-1", Circle().frame(82, 82)); },
         "Link(destination: \"widget-deeplink:addPhoto?user=anna-1\")\n"
         "  Circle\n"
         "    .frame(width: 82, height: 82)\n"},
        {"widget modifiers",
         [] {
             // Each padding and frame prints only the arguments given. widgetAccentable() prints
             // bare, while widgetAccentable(false) prints its argument. The container background's
             // center alignment is not printed, and its placement follows the colour as "for:".
             return VStack({})
                 .padding(12)
                 .padding(EdgeSet::horizontal, 12)
                 .padding(Edge::top | Edge::trailing, 1)
                 .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})
                 .frame({.minWidth = 10, .idealHeight = 20})
                 .unredacted()
                 .widgetURL("widget-deeplink:addOxygen?user=")
                 .widgetAccentable()
                 .widgetAccentable(false)
                 .containerBackground(ContainerBackgroundPlacement::widget, Alignment::center, Color("Blue"));
         },
         "VStack\n"
         "  .padding(12)\n"
         "  .padding(horizontal, 12)\n"
         "  .padding([top, trailing], 1)\n"
         "  .frame(maxWidth: infinity, maxHeight: infinity, alignment: topLeading)\n"
         "  .frame(minWidth: 10, idealHeight: 20)\n"
         "  .unredacted\n"
         "  .widgetURL(\"widget-deeplink:addOxygen?user=\")\n"
         "  .widgetAccentable\n"
         "  .widgetAccentable(false)\n"
         "  .containerBackground(Color(\"Blue\"), for: widget)\n"},
        {"a background that is a tree of its own",
         [] { return Spacer().background(ZStack({Color::white()}), Alignment::bottom); },
         "Spacer\n"
         "  .background(alignment: bottom)\n"
         "    ZStack\n"
         "      Color.white\n"},
    });
}

// A value of the environment, declared as a higher layer declares its own.
inline constexpr EnvironmentKey<bool> tintedKey{"tinted", false};

// A view of the program's own that reads the environment, as the accented widget views do.
struct Badge {
    // The name the outline prints for this custom view, above its body.
    static constexpr std::string_view name = "Badge";
    std::string title;
    View body(const Environment& environment) const {
        // In the default environment tinted is false, so the If holds the colour; with tinted
        // true, the If holds nothing.
        return ZStack({If(!environment[tintedKey], Color("Blue")), Text(title)}).widgetAccentable();
    }
};

// One that reads nothing and holds another.
struct Card {
    static constexpr std::string_view name = "Card";
    View content;
    // The padding prints as a modifier line of the VStack, before its child.
    View body() const { return VStack({content}).padding(4); }
};

TEST_F(ViewTest, CustomViewsAreBuiltForTheEnvironmentTheOutlineIsAskedFor) {
    // Card holds Badge as a View; the two outlines below differ only through the environment
    // passed to outline().
    const View card = Card{Badge{"Anna"}};
    const auto accented = Environment().with(tintedKey, true);
    EXPECT_EQ(outline(card), "Card\n"
                             "  VStack\n"
                             "    .padding(4)\n"
                             "    Badge\n"
                             "      ZStack\n"
                             "        .widgetAccentable\n"
                             "        If(true)\n"
                             "          Color(\"Blue\")\n"
                             "        Text(\"Anna\")\n");
    // Same tree in the tinted environment: the If now has no child.
    EXPECT_EQ(outline(card, accented), "Card\n"
                                       "  VStack\n"
                                       "    .padding(4)\n"
                                       "    Badge\n"
                                       "      ZStack\n"
                                       "        .widgetAccentable\n"
                                       "        If(false)\n"
                                       "        Text(\"Anna\")\n");
    // Custom views inside modifiers are built too.
    EXPECT_EQ(outline(Spacer().background(Card{Spacer()})), "Spacer\n"
                                                            "  .background\n"
                                                            "    Card\n"
                                                            "      VStack\n"
                                                            "        .padding(4)\n"
                                                            "        Spacer\n");
}

TEST_F(ViewTest, TextsTakeTheSecondLanguageOfTheTable) {
    // Overrides SetUp's empty list for this test only.
    foundation::setPreferredLanguages(std::vector<std::string>{"de-DE"});
    // With a table entry for the language, the translation follows the key.
    EXPECT_EQ(outline(Text("Blood Oxygen")), "Text(key: \"Blood Oxygen\") \"Blutsauerstoff\"\n");
    // The translation puts the pieces in its own order.
    EXPECT_EQ(outline(Text(LocalizedStringKey{Image::systemName("lungs.fill"), " ", interpolated("97"), " ",
                                              Text(std::string("Blood Oxygen"))})),
              "Text(key: \"%@ %@ %@\") \"Blood Oxygen: 97 \" Image(systemName: \"lungs.fill\")\n");
    // Placeholders without a piece show nothing; a verbatim text is never looked up.
    EXPECT_EQ(outline(Text(LocalizedStringKey{interpolated("a"), " of ", interpolated("b")})),
              "Text(key: \"%@ of %@\") \"b \xE2\x80\x93 a b \"\n");
    // A std::string argument makes a verbatim text, which prints quoted without a key even when a
    // translation exists.
    EXPECT_EQ(outline(Text(std::string("Blood Oxygen"))), "Text(\"Blood Oxygen\")\n");
}

TEST_F(ViewTest, AnAbsentURLLeavesTheViewWithoutALink) {
    // URLComponents percent-encodes the space in the query value, as the expected "%20" shows.
    foundation::URLComponents components;
    components.setScheme("widget-deeplink");
    components.setPath("addOxygen");
    components.setQueryItems(std::vector<foundation::URLQueryItem>{{"user", "ben 2"}});
    const auto url = components.url();
    // ASSERT, so the dereference below never sees an empty optional.
    ASSERT_TRUE(url);
    EXPECT_EQ(outline(Spacer().widgetURL(url)), "Spacer\n"
                                                "  .widgetURL(\"widget-deeplink:addOxygen?user=ben%202\")\n");
    EXPECT_EQ(outline(Link(*url, Spacer())), "Link(destination: \"widget-deeplink:addOxygen?user=ben%202\")\n"
                                             "  Spacer\n");
    // An empty optional URL adds no modifier at all.
    EXPECT_EQ(outline(Spacer().widgetURL(std::optional<foundation::URL>())), "Spacer\n");
}

TEST_F(ViewTest, ModifiersMakeNewValuesAndLeaveTheOriginal) {
    // Modifiers return a new View, so plain must stay without modifiers.
    const View plain = Text(std::string("97"));
    const View padded = plain.padding(4);
    EXPECT_TRUE(plain.modifiers().empty());
    ASSERT_EQ(padded.modifiers().size(), 1u);
    const auto* padding = padded.modifiers().front()->as<Padding>();
    ASSERT_TRUE(padding);
    // padding given only a length applies to all edges.
    EXPECT_EQ(padding->edges, EdgeSet::all);
    EXPECT_EQ(padding->length, 4);
}

TEST_F(ViewTest, ATreeIsWalkedByKindTypedAttributesAndChildren) {
    const View tree =
        VStack(HorizontalAlignment::leading, 8,
               {Image("appIcon").resizable(), Text(std::string("x")), Circle().fill(Color::white())});
    // as<T>() is null for a node of another kind, so the ASSERTs stop the test before any
    // dereference.
    ASSERT_TRUE(tree.as<VStackNode>());
    EXPECT_EQ(tree.as<VStackNode>()->spacing, 8);
    ASSERT_EQ(tree.children().size(), 3u);
    const auto* image = tree.children()[0].as<ImageNode>();
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->picture);
    // The node holds the loaded picture itself, and its size is checked against the fixture asset.
    EXPECT_EQ(image->picture->size(), (uikit::CGSize{6, 3}));
    EXPECT_TRUE(image->resizable);
    EXPECT_TRUE(tree.children()[1].as<TextNode>());
    const auto* circle = tree.children()[2].as<CircleNode>();
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->paint.fill->resolved(), uikit::UIColor::white());
}

TEST_F(ViewTest, NamedColoursResolveFromTheCatalogueOrFallBackToSystemBlue) {
    // A name absent from the catalogue resolves to systemBlue and is reported missing. A NaN
    // opacity resolves like clear, and an opacity above 1 resolves like opaque white.
    const std::vector<std::pair<Color, std::string>> cases = {
        {Color("Blue"), "Blue #0A84FF"},
        {Color("StartGradient"), "systemBlue #0A84FF"},
        {Color::white().opacity(0.5), "white #FFFFFF80"},
        {Color::white().opacity(std::nan("")), "white #FFFFFF00"},
        {Color::white().opacity(7), "white #FFFFFF"},
        {Color::clear(), "clear #FFFFFF00"},
    };
    for (const auto& [color, resolved] : cases)
        EXPECT_EQ(color.resolved().description(), resolved) << color.description();
    EXPECT_FALSE(Color("Blue").isMissing());
    EXPECT_TRUE(Color("StartGradient").isMissing());
}

// One colour type serves the views and the drawing: it says where it came from, resolves to the
// platform's colour, and gives the drawing its components with the opacity applied.
TEST_F(ViewTest, ColoursDescribeResolveAndGiveTheirComponents) {
    // The drawing passes a colour to every paint call and keeps colours in constant tables.
    static_assert(std::is_trivially_copyable_v<Color>);
    // components() is usable in a constant expression, with the opacity folded into alpha.
    static_assert(Color::white().opacity(0.5).components() == Color::Components{1, 1, 1, 0.5});
    // Each case checks one colour's description, its resolved string and its components, with
    // opacities multiplied: 0.5 applied to 0.5 gives alpha 0.25.
    const struct {
        Color color;
        const char* description;
        const char* resolved;
        Color::Components components;
    } cases[] = {
        {Color(1, 0.5, 0), "Color(red: 1, green: 0.5, blue: 0)", "#FF8000", {1, 0.5, 0, 1}},
        {Color(0, 0, 1, 0.5).opacity(0.5),
         "Color(red: 0, green: 0, blue: 1, opacity: 0.5).opacity(0.5)",
         "#0000FF40",
         {0, 0, 1, 0.25}},
        {Color::black(), "Color.black", "black #000000", {0, 0, 0, 1}},
        {Color::white().opacity(0.25), "Color.white.opacity(0.25)", "white #FFFFFF40", {1, 1, 1, 0.25}},
        {Color::clear(), "Color.clear", "clear #FFFFFF00", {1, 1, 1, 0}},
        {Color::blue(), "Color.blue", "systemBlue #0A84FF", {10 / 255.0, 132 / 255.0, 1, 1}},
        {Color("Blue").opacity(0.5),
         "Color(\"Blue\").opacity(0.5)",
         "Blue #0A84FF80",
         {10 / 255.0, 132 / 255.0, 1, 0.5}},
        {Color(std::string("StartGradient")),
         "Color(\"StartGradient\", missing)",
         "systemBlue #0A84FF",
         {10 / 255.0, 132 / 255.0, 1, 1}},
    };
    // Components are compared within 1e-9 because values such as 132/255 are not exact in binary.
    for (const auto& c : cases) {
        EXPECT_EQ(c.color.description(), c.description);
        EXPECT_EQ(c.color.resolved().description(), c.resolved) << c.description;
        const auto components = c.color.components();
        EXPECT_NEAR(components.red, c.components.red, 1e-9) << c.description;
        EXPECT_NEAR(components.green, c.components.green, 1e-9) << c.description;
        EXPECT_NEAR(components.blue, c.components.blue, 1e-9) << c.description;
        EXPECT_NEAR(components.alpha, c.components.alpha, 1e-9) << c.description;
    }
    // A named colour made from a name that goes away keeps its name.
    std::string name = "Blue";
    // The colour keeps its own copy of the name, so changing the source string afterwards does not
    // affect it.
    const Color blue(name);
    name = "Gone";
    EXPECT_EQ(blue.name(), "Blue");
    EXPECT_EQ(blue, Color("Blue"));
    // Equality compares how a colour was made, so named white and white built from components are
    // not equal.
    EXPECT_NE(Color::white(), Color(1, 1, 1));
}

// Views are built on many threads at once (a widget's timeline, the pictures); every colour made
// there keeps its own name.
TEST_F(ViewTest, NamedColoursAreMadeOnManyThreadsAtOnce) {
    // Copied before the threads start, so every thread uses the same bundle object without
    // touching the main-bundle setting.
    const auto bundle = foundation::Bundle::main();
    std::vector<std::thread> threads;
    // One counter per thread, so threads never write the same element.
    std::vector<int> wrong(8, 0);
    for (std::size_t t = 0; t < wrong.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                // Sixteen names rotate across the threads, so several threads make the same name
                // at once. None of them exists in the bundle, so each must be missing, while Blue
                // must be found.
                const std::string name = "Name" + std::to_string((t + static_cast<std::size_t>(round)) % 16);
                const Color made(name, bundle);
                const Color blue("Blue", bundle);
                if (made.name() != name || !made.isMissing() || blue.name() != "Blue" || blue.isMissing())
                    ++wrong[t];
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < wrong.size(); ++t)
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

TEST_F(ViewTest, AMissingOrUndecodablePictureDrawsNothing) {
    // isEmpty is true for a missing asset, for a file that is not a picture and for a null image
    // pointer.
    EXPECT_TRUE(Image("missing").uiImage().isEmpty());
    EXPECT_FALSE(Image("appIcon").uiImage().isEmpty());
    // The colour file is there, but it is not a picture.
    EXPECT_TRUE(Image("Blue").uiImage().isEmpty());
    EXPECT_TRUE(Image(std::shared_ptr<const uikit::UIImage>()).uiImage().isEmpty());
}

TEST(Font, DescriptionsAndEquality) {
    // Descriptions list size, weight and design; the standard design is omitted and
    // monospacedDigit is appended.
    EXPECT_EQ(Font::system(28, Font::Weight::heavy, Font::Design::rounded).description(),
              "system 28 heavy rounded");
    EXPECT_EQ(Font::system(16).description(), "system 16 regular");
    EXPECT_EQ(Font::system(16.5, Font::Weight::medium).monospacedDigit().description(),
              "system 16.5 medium monospacedDigit");
    // Default weight and design equal explicit regular and standard, while monospacedDigit makes a
    // distinct font.
    EXPECT_EQ(Font::system(16), Font::system(16, Font::Weight::regular, Font::Design::standard));
    EXPECT_NE(Font::system(16), Font::system(16).monospacedDigit());
}

} // namespace
} // namespace ui
