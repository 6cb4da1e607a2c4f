/*
 * Checks how UIColor prints itself: a named colour prints its name and then hex, a plain one
 * prints only hex, and alpha shows as a fourth byte in the translucent cases tested.
 */
#include "uikit/UIColor.h"

#include <gtest/gtest.h>

#include <limits>

namespace uikit {
namespace {

TEST(UIColorTest, DescriptionNamesTheColourAndItsComponents) {
    EXPECT_EQ(UIColor::white().description(), "white #FFFFFF");
    EXPECT_EQ(UIColor::clear().description(), "clear #FFFFFF00");
    EXPECT_EQ(UIColor::systemBlue().description(), "systemBlue #0A84FF");
    EXPECT_EQ(UIColor(30 / 255.0, 136 / 255.0, 229 / 255.0).description(), "#1E88E5");
    EXPECT_EQ(namedColor("Blue", UIColor(0, 0.5, 1)).description(), "Blue #0080FF");
}

TEST(UIColorTest, ComponentsOutsideTheirRangeAreClamped) {
    // NaN clamps to 0 like a negative value, and alpha 0.5 prints as 80.
    const UIColor color(-1, 2, std::numeric_limits<double>::quiet_NaN(), 0.5);
    EXPECT_EQ(color.red(), 0);
    EXPECT_EQ(color.green(), 1);
    EXPECT_EQ(color.blue(), 0);
    EXPECT_EQ(color.description(), "#00FF0080");
}

} // namespace
} // namespace uikit
