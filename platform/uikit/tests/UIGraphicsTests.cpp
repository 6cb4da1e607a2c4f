/*
 * Tests the image-context calls. Begin opens a context with a size, an opacity and a scale.
 * GetImage takes a UIImage of it while leaving it open. End closes it. contextImage runs that
 * sequence once; the cases cover pixel size at a scale, the starting alpha, sizes that give no
 * image, and one context per thread.
 */
#include "uikit/UIGraphics.h"
#include "uikit/UIScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace uikit {
namespace {

std::shared_ptr<const UIImage> contextImage(CGSize size, bool opaque, double scale) {
    UIGraphicsBeginImageContextWithOptions(size, opaque, scale);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

TEST(UIGraphicsTest, contextsHaveTheirSizeAtTheirScale) {
    const struct {
        CGSize size;
        double scale;
        size_t width, height;
        double imageScale;
    } cases[] = {
        {{150, 100}, 3, 450, 300, 3},
        {{150, 99.5}, 2, 300, 199, 2},
        {{100, 150}, 0, 0, 0, 0}, // 0: the screen's scale, checked below
    };
    for (const auto& c : cases) {
        const auto image = contextImage(c.size, false, c.scale);
        ASSERT_TRUE(image && image->bitmap());
        const double scale = c.scale > 0 ? c.scale : UIScreen::main().scale();
        EXPECT_EQ(image->scale(), scale);
        // Size is pixels over scale, with a partial pixel rounded up: 150x99.5 at 2 gives 300x199
        // pixels and a size of 150x99.5.
        EXPECT_EQ(image->size(), (CGSize{std::ceil(c.size.width * scale) / scale,
                                         std::ceil(c.size.height * scale) / scale}));
        // Pixel counts are checked only for fixed scales, since scale 0 follows the screen.
        if (c.width) {
            EXPECT_EQ(image->bitmap()->width(), c.width);
            EXPECT_EQ(image->bitmap()->height(), c.height);
        }
    }
}

TEST(UIGraphicsTest, contextsStartTransparentUnlessOpaque) {
    // Byte 3 of row 1 is the alpha of that row's first pixel.
    EXPECT_EQ(contextImage({2, 2}, false, 1)->bitmap()->row(1)[3], 0);
    EXPECT_EQ(contextImage({2, 2}, true, 1)->bitmap()->row(1)[3], 255);
}

TEST(UIGraphicsTest, unusableContextsGiveNoImage) {
    // Zero, huge and negative sizes each give null rather than a context.
    EXPECT_EQ(contextImage({0, 10}, false, 1), nullptr);
    EXPECT_EQ(contextImage({1e9, 1e9}, false, 3), nullptr);
    EXPECT_EQ(contextImage({-4, 10}, false, 1), nullptr);
    // Without any context there is nothing to take or to end.
    EXPECT_EQ(UIGraphicsGetImageFromCurrentImageContext(), nullptr);
    UIGraphicsEndImageContext();
}

TEST(UIGraphicsTest, eachThreadDrawsIntoItsOwnContext) {
    UIGraphicsBeginImageContextWithOptions({5, 5}, false, 1);
    std::shared_ptr<const UIImage> other;
    // The context is current only on the thread that began it, so a second thread finds none.
    std::thread thread([&] { other = UIGraphicsGetImageFromCurrentImageContext(); });
    thread.join();
    EXPECT_EQ(other, nullptr);
    EXPECT_TRUE(UIGraphicsGetImageFromCurrentImageContext());
    UIGraphicsEndImageContext();
}

} // namespace
} // namespace uikit
