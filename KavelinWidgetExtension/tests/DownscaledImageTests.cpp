#include "dispatch/Dispatch.h"
#include "uikit/UIScreen.h"
#include "widget/DownscaledImage.h"
#include "widget/testing/TestPhotos.h"

#include <gtest/gtest.h>

#include <limits>

namespace widget::tests {
namespace {

using uikit::CGSize;

TEST(DownscaledImageTest, longerSideBecomes150Points) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        CGSize in;
        std::optional<CGSize> out;
    } cases[] = {
        {{300, 200}, CGSize{150, 100}}, {{200, 300}, CGSize{100, 150}}, {{100, 100}, CGSize{150, 150}},
        {{3000, 30}, CGSize{150, 1.5}}, {{0, 100}, std::nullopt},       {{100, 0}, std::nullopt},
        {{inf, 10}, std::nullopt},      {{-5, 10}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(downscaledSize(c.in), c.out) << c.in.width << "x" << c.in.height;
}

TEST(DownscaledImageTest, redrawsAtTheScreenScaleAndKeepsTheColours) {
    const auto image = redrawnPhoto(testing::makeJpeg(1200, 800));
    ASSERT_TRUE(image);
    const double scale = uikit::UIScreen::main().scale();
    EXPECT_EQ(image->size(), (CGSize{150, 100}));
    ASSERT_TRUE(image->bitmap());
    EXPECT_EQ(image->bitmap()->width(), static_cast<size_t>(150 * scale));
    EXPECT_EQ(image->bitmap()->height(), static_cast<size_t>(100 * scale));
    // The test photo runs from dark red on the left to bright red on the right.
    const auto* row = image->bitmap()->row(image->bitmap()->height() / 2);
    const auto last = (image->bitmap()->width() - 1) * 4;
    EXPECT_LT(row[0], 40);
    EXPECT_GT(row[last], 215);
    EXPECT_EQ(row[3], 255) << "a JPEG draws opaque";
}

TEST(DownscaledImageTest, portraitPhotosStayUpright) {
    // Stored 1200 x 800 with its left edge at the top: upright it is 800 x 1200, and the dark red
    // of the stored left edge shows at the top.
    const auto image = redrawnPhoto(testing::withExifOrientation(testing::makeJpeg(1200, 800), 6));
    ASSERT_TRUE(image && image->bitmap());
    EXPECT_EQ(image->size(), (CGSize{100, 150}));
    const auto& bitmap = *image->bitmap();
    const auto middle = bitmap.width() / 2 * 4;
    EXPECT_LT(bitmap.row(0)[middle], 40);
    EXPECT_GT(bitmap.row(bitmap.height() - 1)[middle], 215);
}

TEST(DownscaledImageTest, anythingButAnImageGivesNoImage) {
    auto truncatedHeader = testing::makeJpeg(40, 30);
    truncatedHeader.resize(20);
    const std::optional<foundation::Data> cases[] = {std::nullopt,
                                                     foundation::Data{},
                                                     foundation::Data{0xFF, 0xD8, 0xFF},
                                                     foundation::Data{0x89, 'P', 'N', 'G'},
                                                     truncatedHeader,
                                                     foundation::Data(1000, 0xAB)};
    for (const auto& data : cases)
        EXPECT_EQ(redrawnPhoto(data), nullptr);
}

// Damage past the header is met only while drawing. A PNG whose pixels fail gives no image, not a
// transparent one; a JPEG cut short keeps what it has, grey below, as viewers show it.
TEST(DownscaledImageTest, photosDamagedPastTheirHeaderGiveNoImageUnlessAJpegIsCutShort) {
    auto png = testing::makePng(64, 96);
    png.resize(png.size() * 2 / 3);
    EXPECT_EQ(redrawnPhoto(png), nullptr) << "PNG cut short";

    auto corrupted = testing::makePng(64, 96);
    for (std::size_t k = corrupted.size() / 2; k < corrupted.size() / 2 + 32; ++k)
        corrupted[k] ^= 0x5A;
    EXPECT_EQ(redrawnPhoto(corrupted), nullptr) << "PNG with damaged pixel data";

    auto jpeg = testing::makeJpeg(120, 80);
    jpeg.resize(jpeg.size() / 2);
    const auto image = redrawnPhoto(jpeg);
    ASSERT_TRUE(image && image->bitmap()) << "JPEG cut short";
    const auto& bitmap = *image->bitmap();
    // The test photo is brightest red at its right.
    const auto* top = bitmap.row(0) + (bitmap.width() - 1) * 4;
    const auto* bottom = bitmap.row(bitmap.height() - 1) + (bitmap.width() - 1) * 4;
    EXPECT_EQ(top[3], 255);
    EXPECT_GT(int{top[0]}, int{top[1]} + 100) << "the top shows the photo's red";
    EXPECT_NEAR(bottom[0], bottom[1], 2) << "the missing part is grey";
    EXPECT_NEAR(bottom[1], bottom[2], 2);
}

TEST(DownscaledImageTest, answersLaterOnTheMainQueue) {
    // The two redraws run side by side on the global queue, so either may answer first.
    std::optional<std::optional<ui::Image>> photo, none;
    int calls = 0, onMain = 0;
    downscaledImage(testing::makePng(30, 60), [&](std::optional<ui::Image> image) {
        onMain += dispatch::isMainThread();
        ++calls;
        photo = std::move(image);
    });
    downscaledImage(std::nullopt, [&](std::optional<ui::Image> image) {
        onMain += dispatch::isMainThread();
        ++calls;
        none = std::move(image);
    });
    EXPECT_EQ(calls, 0);
    dispatch::drain();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(onMain, 2);
    ASSERT_TRUE(photo && *photo);
    EXPECT_EQ((*photo)->uiImage().size(), (CGSize{75, 150}));
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
}

// Damaged photo data must never crash the extension: every answer is an image or none.
TEST(DownscaledImageTest, damagedPhotosNeverCrash) {
    const foundation::Data originals[] = {testing::makeJpeg(96, 64), testing::makePng(64, 96)};
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (const auto& original : originals) {
        for (int round = 0; round < 60; ++round) {
            auto damaged = original;
            const int flips = 1 + static_cast<int>(next() % 8);
            for (int i = 0; i < flips; ++i)
                damaged[next() % damaged.size()] = static_cast<std::uint8_t>(next());
            if (round % 5 == 0)
                damaged.resize(next() % damaged.size());
            const auto image = redrawnPhoto(damaged);
            if (image && !image->isEmpty()) {
                ASSERT_TRUE(image->bitmap());
                EXPECT_LE(image->size().width, 150.0);
            }
        }
    }
}

} // namespace
} // namespace widget::tests
