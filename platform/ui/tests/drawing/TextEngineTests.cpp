/*
 * Tests how TextEngine measures text blocks. Most tests build blocks with the text() helper or
 * from explicit runs, call measure with optional width and height proposals, and compare the
 * resulting sizes with each other rather than with fixed numbers. Some tests call
 * engine.impl().makeLayout to get the Pango layout itself, either to compare against Pango's own
 * extents or to count glyphs that could not be found. One test draws onto a Canvas and scans its
 * pixels. Each test gets a fresh engine from the fixture.
 */
#include "ui/drawing/Text.h"

#include "PangoText.h"
#include "ui/drawing/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ui::drawing {
namespace {

// Builds a block of one black run with no line limit and leading alignment, in a 17-point system
// font unless another font is given.
TextBlock text(std::string value, Font font = Font::system(17)) {
    return TextBlock{{TextRun{std::move(value), font, Color::black()}}, std::nullopt, TextAlignment::leading};
}

class TextEngineTests : public ::testing::Test {
protected:
    TextEngine engine;
};

TEST_F(TextEngineTests, EmptyTextTakesNoSpace) {
    // Both an empty run and a block with no runs at all must measure as zero by zero.
    EXPECT_EQ(engine.measure(text("")), (uikit::CGSize{0, 0}));
    EXPECT_EQ(engine.measure(TextBlock{}), (uikit::CGSize{0, 0}));
}

TEST_F(TextEngineTests, LargerAndHeavierFontsTakeMoreSpace) {
    const auto regular = engine.measure(text("Heart Rate", Font::system(16)));
    const auto large = engine.measure(text("Heart Rate", Font::system(24)));
    const auto heavy = engine.measure(text("Heart Rate", Font::system(16, Font::Weight::heavy)));
    EXPECT_GT(regular.width, 40);
    EXPECT_GT(regular.height, 16);
    EXPECT_LT(regular.height, 32);
    // Going from 16 to 24 points scales the text by 1.5, so the 1.4 bound leaves room for
    // rounding.
    EXPECT_GT(large.width, regular.width * 1.4);
    EXPECT_GT(large.height, regular.height * 1.4);
    EXPECT_GT(heavy.width, regular.width);
}

TEST_F(TextEngineTests, MeasuringTwiceGivesTheSameSize) {
    const auto block = text("Add your first value", Font::system(16, Font::Weight::semibold));
    EXPECT_EQ(engine.measure(block), engine.measure(block));
    // A new engine must agree with the fixture's engine, so the result must not depend on which
    // instance measures it.
    EXPECT_EQ(engine.measure(block), TextEngine().measure(block));
}

TEST_F(TextEngineTests, NarrowProposalWrapsAndReportsItsOwnWidth) {
    const auto block = text("Add your first value", Font::system(16, Font::Weight::semibold));
    const auto ideal = engine.measure(block);
    // Half the ideal width forces a wrap, and a height above 1.5 lines means at least two lines.
    const auto wrapped = engine.measure(block, ideal.width / 2);
    EXPECT_LE(wrapped.width, ideal.width / 2);
    EXPECT_GT(wrapped.height, ideal.height * 1.5);
    // A wide proposal keeps the text's own width.
    EXPECT_EQ(engine.measure(block, ideal.width * 3), ideal);
}

// A word broken to fit a line is broken without a hyphen, as the platform's texts are: the
// first line holds as many letters as fit, so the text is exactly as wide as they are.
TEST_F(TextEngineTests, WordsBrokenAcrossLinesGetNoHyphen) {
    const Font font = Font::system(20);
    const auto six = engine.measure(text("WWWWWW", font));
    // Half a point of slack fits six W's on the first line but not a seventh, so the reported
    // width must equal the width of six W's.
    const auto broken = engine.measure(text("WWWWWWWWWW", font), six.width + 0.5);
    EXPECT_GT(broken.height, six.height * 1.5);
    EXPECT_NEAR(broken.width, six.width, 0.01);
}

TEST_F(TextEngineTests, LineLimitAndHeightDropLinesThatDoNotFit) {
    auto block = text("Tap to measure blood oxygen", Font::system(11));
    const auto ideal = engine.measure(block);
    // A third of the ideal width spreads the text over at least three lines, which the final check
    // confirms.
    const double narrow = ideal.width / 3;
    const auto threeLines = engine.measure(block, narrow);
    block.lineLimit = 1;
    const auto oneLine = engine.measure(block, narrow);
    EXPECT_NEAR(oneLine.height, ideal.height, 0.01);
    EXPECT_LE(oneLine.width, narrow);
    block.lineLimit.reset();
    // A height proposal of one and a half lines keeps only the single line that fits whole.
    const auto byHeight = engine.measure(block, narrow, ideal.height * 1.5);
    EXPECT_NEAR(byHeight.height, ideal.height, 0.01);
    EXPECT_GT(threeLines.height, ideal.height * 2.5);
}

TEST_F(TextEngineTests, RunsOfSeveralFontsShareOneLine) {
    const Font value = Font::system(24, Font::Weight::semibold, Font::Design::rounded);
    const Font unit = Font::system(18, Font::Weight::semibold, Font::Design::rounded);
    const auto number = engine.measure(text("97", value));
    TextBlock both{{TextRun{"97", value, Color::white()}, TextRun{"%", unit, Color::white()}}, {}, {}};
    const auto measured = engine.measure(both);
    EXPECT_GT(measured.width, number.width);
    // The 18-point run sits on the 24-point line, so the block stays as tall as the larger run,
    // within half a point.
    EXPECT_NEAR(measured.height, number.height, 0.5);
}

TEST_F(TextEngineTests, MonospacedDigitsMakeEveryDigitAsWide) {
    const Font proportional = Font::system(16);
    const Font tabular = proportional.monospacedDigit();
    EXPECT_NE(engine.measure(text("111", proportional)).width,
              engine.measure(text("888", proportional)).width);
    EXPECT_NEAR(engine.measure(text("111", tabular)).width, engine.measure(text("888", tabular)).width, 0.01);
}

TEST_F(TextEngineTests, AnImageInALineTakesThePlaceOfAGlyph) {
    auto bitmap = uikit::Bitmap::make(20, 10);
    const auto wide = uikit::UIImage::fromBitmap(std::move(*bitmap), 1);
    const Font font = Font::system(20, Font::Weight::semibold);
    const auto words = engine.measure(text(" 97", font));
    // A run with an empty string carries the picture and lays it out inline before the words.
    TextBlock line{{TextRun{"", font, Color::black(), wide}, TextRun{" 97", font, Color::black()}}, {}, {}};
    const auto withImage = engine.measure(line);
    // Twice as wide as tall, as tall as the capitals of a 20-point font.
    EXPECT_NEAR(withImage.width - words.width, 32, 0.5);
    EXPECT_NEAR(withImage.height, words.height, 0.5);
    TextBlock imageOnly{{TextRun{"", font, Color::black(), wide}}, {}, {}};
    // A picture with no text beside it still takes up width.
    EXPECT_GT(engine.measure(imageOnly).width, 0);
}

// A long text wrapped with every line kept is measured a piece at a time; it measures as one
// layout of the whole text does: long words broken inside, words, paragraphs, runs of other
// fonts, broken UTF-8, other scripts and a picture, with pieces ending anywhere among them.
TEST_F(TextEngineTests, ALongWrappedTextMeasuresAsOneLayoutOfIt) {
    auto bitmap = uikit::Bitmap::make(20, 10);
    const auto picture = uikit::UIImage::fromBitmap(std::move(*bitmap), 1);
    const Font font = Font::system(16, Font::Weight::medium, Font::Design::rounded);
    std::vector<TextRun> runs;
    // Each round opens with one unbroken word of 600, 607 or 614 A's, so the word must break
    // inside at both widths.
    for (int round = 0; round < 3; ++round) {
        runs.emplace_back(std::string(600 + 7 * static_cast<std::size_t>(round), 'A') + " Anna Maria\n\n",
                          font, Color::black());
        runs.emplace_back("Ben Bo 田中さくら 😀 \xff\xfe ", Font::system(24, Font::Weight::heavy), Color::black());
        runs.emplace_back("", font, Color::black(), picture);
        std::string words;
        // This gives 160 words, with a newline after numbers 0, 37, 74, 111 and 148, which is five
        // paragraph breaks per round.
        for (int i = 0; i < 160; ++i)
            words += "word" + std::to_string(i) + (i % 37 == 0 ? "\n" : " ");
        runs.emplace_back(words, Font::system(11), Color::black());
    }
    for (const auto alignment : {TextAlignment::leading, TextAlignment::center}) {
        const TextBlock block{runs, std::nullopt, alignment};
        for (const double width : {74.0, 300.0}) {
            // Builds a single layout of the whole block at this width with no height limit; its
            // logical extents come back in Pango units.
            PangoLayout* layout = engine.impl().makeLayout(block, width, {}, PaintMode::asIs());
            PangoRectangle whole{};
            pango_layout_get_extents(layout, nullptr, &whole);
            g_object_unref(layout);
            // The expected width is the whole layout's width capped at the proposal, and the
            // expected height is its full height, converted to points with PANGO_SCALE.
            const uikit::CGSize expected{std::min(static_cast<double>(whole.width) / PANGO_SCALE, width),
                                         static_cast<double>(whole.height) / PANGO_SCALE};
            EXPECT_EQ(engine.measure(block, width), expected) << width;
            // An infinite height proposal must keep every line, just like having no height
            // proposal.
            EXPECT_EQ(engine.measure(block, width, std::numeric_limits<double>::infinity()), expected) << width;
        }
    }
}

TEST_F(TextEngineTests, FontDesignsEndInAGenericFamily) {
    for (auto design : {Font::Design::standard, Font::Design::rounded}) {
        // Both designs must list the generic sans-serif family last.
        const std::string families = fontFamilies(design);
        EXPECT_TRUE(families.ends_with("sans-serif")) << families;
    }
}

// Members are named in any script: every character of a name, in whatever script people write
// their names, or with an emoji, has a glyph in either design, and emoji are drawn in their own
// colours.
TEST_F(TextEngineTests, NamesInEveryScriptAndEmojiHaveTheirGlyphs) {
    const struct {
        const char* what;
        const char* name;
    } cases[] = {
        {"Chinese", "王小明"},
        {"Japanese", "さくら・タナカ 田中"},
        {"Korean", "김민준"},
        {"emoji", "Anna 🫁 ❤️ 😀"},
        {"mixed", "Anna 田中 김 😀 97%"},
        {"Arabic", "محمد"},
        {"Hebrew", "נועה"},
        {"Thai", "สมชาย"},
        {"Lao", "ສົມພອນ"},
        {"Devanagari", "प्रिया"},
        {"Bengali", "অনিন্দিতা"},
        {"Tamil", "கார்த்திக்"},
        {"Telugu", "శ్రీనివాస్"},
        {"Gujarati", "પ્રિયંકા"},
        {"Gurmukhi", "ਹਰਪ੍ਰੀਤ"},
        {"Kannada", "ಶ್ರೀಕಾಂತ್"},
        {"Malayalam", "ലക്ഷ്മി"},
        {"Sinhala", "නිමල්"},
        {"Khmer", "សុខា"},
        {"Myanmar", "အောင်ကျော်"},
        {"Ethiopic", "አበበ"},
        {"Georgian", "ნინო"},
        {"Armenian", "Արամ"},
    };
    // Every name is tried in both designs at 17-point semibold.
    for (const auto design : {Font::Design::standard, Font::Design::rounded})
        for (const auto& c : cases) {
            PangoLayout* layout = engine.impl().makeLayout(
                text(c.name, Font::system(17, Font::Weight::semibold, design)), {}, {}, PaintMode::asIs());
            // This is Pango's count of characters it found no glyph for, so zero means every
            // character was drawn from a font.
            EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0)
                << c.what << (design == Font::Design::rounded ? ", rounded" : "");
            g_object_unref(layout);
        }
    // Black text: a colour anywhere is the emoji's own.
    auto canvas = Canvas::make({60, 30}, 3);
    // Draws two emoji in black text on a 60 by 30 point canvas at scale 3.
    canvas->drawText(engine, text("😀🫁", Font::system(20)), uikit::CGRect{{0, 0}, {60, 30}});
    const uikit::Bitmap bitmap = canvas->bitmap();
    int coloured = 0;
    for (std::size_t y = 0; y < bitmap.height(); ++y)
        for (std::size_t x = 0; x < bitmap.width(); ++x) {
            // Each pixel takes four bytes, and the fourth byte is alpha.
            const std::uint8_t* px = bitmap.row(y) + x * 4;
            // A pixel counts as coloured when it is more than half opaque and its colour channels
            // differ by more than 80. For example, (200, 50, 50) differs by 150 and counts, while
            // black or grey edges such as (40, 40, 40) differ by 0 and do not.
            const auto [low, high] = std::minmax({px[0], px[1], px[2]});
            coloured += px[3] > 128 && high - low > 80 ? 1 : 0;
        }
    EXPECT_GT(coloured, 100);
}

// Each case must come back with a finite, non-negative size, whatever the font, proposal or line
// limit.
TEST_F(TextEngineTests, StrangeInputMeasuresWithoutHarm) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        TextBlock block;
        std::optional<double> width;
        std::optional<double> height;
    } cases[] = {
        {"broken UTF-8", text(std::string("\xff\xfe-- \xc3", 6)), {}, {}},
        {"NaN size", text("97", Font::system(nan)), {}, {}},
        {"unknown weight", text("97", Font::system(16, static_cast<Font::Weight>(5000))), {}, {}},
        {"negative size", text("97", Font::system(-4)), {}, {}},
        {"NaN width", text("97"), nan, nan},
        {"infinite proposal", text("97"), infinity, infinity},
        {"zero width", text("Blood Oxygen"), 0.0, 0.0},
        {"negative line limit",
         TextBlock{{TextRun{"a b c", Font::system(17), Color::black()}}, -3, TextAlignment::center},
         1.0,
         {}},
    };
    for (const auto& c : cases) {
        const auto size = engine.measure(c.block, c.width, c.height);
        EXPECT_TRUE(std::isfinite(size.width) && std::isfinite(size.height)) << c.what;
        EXPECT_GE(size.width, 0) << c.what;
        EXPECT_GE(size.height, 0) << c.what;
    }
}

} // namespace
} // namespace ui::drawing
