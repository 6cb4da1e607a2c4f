/*
 * Checks rgbToHsv with channels on a 0–255 scale against hue, saturation and value on a 0–1 scale,
 * each within a few single-precision units in the last place. The cases cover the primaries, a
 * grey, black, a tie for the largest channel and channels that are not numbers.
 */
#include "ColorConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

struct Case {
    float red, green, blue;
    float hue, saturation, value;

    // Lets gtest name a failing parameter by its colour instead of dumping raw bytes.
    friend void PrintTo(const Case& c, std::ostream* out) {
        *out << "rgb(" << c.red << ", " << c.green << ", " << c.blue << ")";
    }
};

class RgbToHsv : public testing::TestWithParam<Case> {};

TEST_P(RgbToHsv, ConvertsInSinglePrecision) {
    const Case c = GetParam();
    const engine::Hsv hsv = engine::rgbToHsv(c.red, c.green, c.blue);
    EXPECT_FLOAT_EQ(hsv.hue, c.hue);
    EXPECT_FLOAT_EQ(hsv.saturation, c.saturation);
    EXPECT_FLOAT_EQ(hsv.value, c.value);
}

// For (255, 0, 128) the hue comes from the red formula, (g − b) / range = −128/255, which is
// negative, so 6 is added before dividing by 6, giving about 0.9163.
INSTANTIATE_TEST_SUITE_P(
    Colours, RgbToHsv,
    testing::Values(Case{255, 0, 0, 0, 1, 1}, Case{0, 255, 0, 1.0f / 3, 1, 1},
                    Case{0, 0, 255, 2.0f / 3, 1, 1},
                    Case{255, 0, 128, ((0.0f - 128.0f) / 255.0f + 6.0f) / 6.0f, 1, 1},
                    Case{100, 100, 100, 0, 0, 100.0f / 255}, Case{0, 0, 0, 0, 0, 0},
                    // A maximum shared by red and green takes the red formula, green and blue the green one.
                    Case{200, 200, 50, (150.0f / 150.0f) / 6.0f, 0.75f, 200.0f / 255},
                    Case{50, 200, 200, (150.0f / 150.0f + 2.0f) / 6.0f, 0.75f, 200.0f / 255},
                    Case{200, 60, 40, (20.0f / 160.0f) / 6.0f, 0.8f, 200.0f / 255}));

TEST(RgbToHsv, MagentaHueIsNearTheEndOfTheTurn) {
    EXPECT_NEAR(engine::rgbToHsv(255, 0, 128).hue, 0.9163f, 1e-4f);
}

// The expected result is not a number in all three components, not the zero hue and saturation
// that a grey gets.
TEST(RgbToHsv, ChannelsThatAreNotNumbersGiveNoNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const engine::Hsv hsv = engine::rgbToHsv(nan, nan, nan);
    EXPECT_TRUE(std::isnan(hsv.hue));
    EXPECT_TRUE(std::isnan(hsv.saturation));
    EXPECT_TRUE(std::isnan(hsv.value));
}

} // namespace
