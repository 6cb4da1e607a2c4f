/*
 * Tests the help screen and the add-a-watch-face screens, driven through the fixture's navigation,
 * its recorded analytics events and the clockkit face library. The help tests check that its
 * single row's delegate is the screen, and that tapping the row's add button offers no face. The
 * face tests write placeholder face files into the data directory and make it the main bundle.
 * They then tap a screen's add button and answer the library's oldest pending offer with success
 * or an error. After draining the dispatch queue, they check the stored watch-face flag and the
 * last-measured oxygen date.
 */
#include "ScreensFixture.h"

#include "watch/app/HowToMeasureController.h"
#include "watch/app/WatchFaceController.h"

#include "clockkit/CLKWatchFaceLibrary.h"
#include "foundation/Bundle.h"
#include "foundation/Console.h"

#include <fstream>

namespace watch {
namespace {

using testing::ScreensTest;

// Null when the named object is absent or is not a button.
std::shared_ptr<watchkit::WKInterfaceButton> button(const watchkit::WKInterfaceController& screen,
                                                    const char* name) {
    return std::dynamic_pointer_cast<watchkit::WKInterfaceButton>(screen.interfaceObject(name));
}

TEST_F(ScreensTest, TheHelpScreenCountsEveryActivationAndIgnoresTheAddButton) {
    navigation().push("HowToMeasureController", {});
    auto screen = front<HowToMeasureController>();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->table()->numberOfRows(), 1u);
    auto row = std::dynamic_pointer_cast<HowToMeasureRowController>(screen->table()->rowControllerAtIndex(0));
    ASSERT_TRUE(row);
    // The row holds its delegate weakly, and that delegate must be the screen itself.
    EXPECT_EQ(row->delegate.lock().get(), static_cast<HowToMeasureRowControllerDelegate*>(screen.get()));

    EXPECT_TRUE(row->addWatchFaceButton()->tap());
    navigation().push("TrackController", {});
    // Going to the track screen and back activates the help screen again, and each activation
    // sends another "opened" event.
    navigation().goBack();
    EXPECT_EQ(sentEvents(),
              (std::vector<std::string>{"aw app how to measure opened {}", "aw app track tap {}",
                                        "aw app how to measure opened {}"}));
    // takeRecord hands back the offers made since the last take and clears them, as the
    // one-entry-per-case loop below relies on.
    EXPECT_TRUE(clockkit::CLKWatchFaceLibrary::takeRecord().empty());
}

TEST(HowToMeasureRow, ATapReachesTheDelegateOnlyWhileItLives) {
    struct Counter final : HowToMeasureRowControllerDelegate {
        int taps = 0;
        void addWatchFaceTapped() override { ++taps; }
    };
    auto row = HowToMeasureRowController::instantiate();
    // With no delegate set, a tap must be harmless and is not counted later.
    row->addWatchFaceButton()->tap();
    auto counter = std::make_shared<Counter>();
    row->delegate = counter;
    row->addWatchFaceButton()->tap();
    EXPECT_EQ(counter->taps, 1);
    // This drops the only shared owner, so the weak delegate expires and the next tap must not
    // reach it.
    counter.reset();
    row->addWatchFaceButton()->tap();
}

class WatchFaceTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The library is reset before and after each test so that offers left pending do not leak
        // between tests.
        clockkit::CLKWatchFaceLibrary::reset();
        for (const char* name : {"WaveWatchFace", "GradientWatchFace", "TwoColorWatchFace"})
            std::ofstream(data.path() / (std::string(name) + ".watchface")) << "face";
        // The screens look for the .watchface files in the main bundle, which now points at the
        // data directory holding the placeholders.
        foundation::Bundle::setMain(foundation::Bundle(data.path()));
        // A known last-measured date is saved so the tests can see whether adding a face clears
        // it.
        saveLastMeasuredOxygenDate(testing::morning);
    }
    void TearDown() override {
        clockkit::CLKWatchFaceLibrary::reset();
        ScreensTest::TearDown();
    }
    // Opens a face screen and taps its add button.
    void tapAdd(const char* identifier) {
        navigation().push(identifier, {});
        button(*navigation().front(), "addButton")->tap();
    }
};

TEST_F(WatchFaceTest, EachScreenOffersItsOwnFaceAfterCountingTheTap) {
    struct Case {
        const char* identifier;
        const char* event;
        const char* file;
    };
    // Each case pairs a screen identifier with the event its tap sends (naming the face) and the
    // file it offers. sentEvents also clears what it returns, so each pass sees only its own two
    // events.
    const std::vector<Case> cases{
        {"WaveWatchFaceController", "aw app add watch face add tap {\"watch_face\":\"blueWaves\"}",
         "WaveWatchFace"},
        {"GradientWatchFaceController", "aw app add watch face add tap {\"watch_face\":\"redBlueGradient\"}",
         "GradientWatchFace"},
        {"TowColorWatchFaceController", "aw app add watch face add tap {\"watch_face\":\"redBlueSeparate\"}",
         "TwoColorWatchFace"},
    };
    for (const auto& each : cases) {
        tapAdd(each.identifier);
        EXPECT_EQ(sentEvents(), (std::vector<std::string>{"aw app add watch face opened {}", each.event}));
        EXPECT_EQ(clockkit::CLKWatchFaceLibrary::takeRecord(),
                  (std::vector<std::string>{std::string("offered ") + each.file + ".watchface"}));
    }
}

TEST_F(WatchFaceTest, AnAddedFaceMarksTheWatchAndClearsTheLastMeasuredDate) {
    tapAdd("GradientWatchFaceController");
    // A second tap leaves two offers pending, and answerOldestOffer answers them one at a time.
    button(*navigation().front(), "addButton")->tap(); // twice: offered twice
    // Answering with no error counts as the face being added.
    ASSERT_TRUE(clockkit::CLKWatchFaceLibrary::answerOldestOffer(std::nullopt));
    dispatch::drain();
    EXPECT_TRUE(foundation::UserDefaults::standard().boolValue(keys::isWatchFaceSet));
    EXPECT_EQ(loadLastMeasuredOxygenDate(), std::nullopt);

    // The date is saved again so the second accepted offer can be seen clearing it too.
    saveLastMeasuredOxygenDate(testing::morning);
    ASSERT_TRUE(clockkit::CLKWatchFaceLibrary::answerOldestOffer(std::nullopt));
    dispatch::drain();
    EXPECT_EQ(loadLastMeasuredOxygenDate(), std::nullopt);
}

TEST_F(WatchFaceTest, ARefusedFacePrintsTheErrorAndStoresNothing) {
    foundation::ScopedConsoleCapture console;
    tapAdd("WaveWatchFaceController");
    ASSERT_TRUE(clockkit::CLKWatchFaceLibrary::answerOldestOffer(
        clockkit::CLKWatchFaceLibraryError{"The user declined."}));
    dispatch::drain();
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"The user declined."}));
    // After a refusal the flag key is absent altogether, not merely false.
    EXPECT_FALSE(foundation::UserDefaults::standard().object(keys::isWatchFaceSet));
    EXPECT_EQ(loadLastMeasuredOxygenDate(), testing::morning);
}

TEST_F(WatchFaceTest, AMissingFaceFileOnlyCountsTheTap) {
    // Without the file, the tap still sends its opened and tap events but makes no offer.
    std::filesystem::remove(data.path() / "WaveWatchFace.watchface");
    tapAdd("WaveWatchFaceController");
    dispatch::drain();
    EXPECT_EQ(sentEvents().size(), 2u);
    EXPECT_TRUE(clockkit::CLKWatchFaceLibrary::takeRecord().empty());
    EXPECT_EQ(loadLastMeasuredOxygenDate(), testing::morning);
}

TEST_F(WatchFaceTest, APlainFaceScreenOffersNothing) {
    struct PlainFace final : WatchFaceController {
        PlainFace()
            : WatchFaceController("Plain") {}
    };
    // A face screen built with the name "Plain" sends no event and makes no offer when its add
    // action runs.
    PlainFace().addButtonAction();
    EXPECT_TRUE(sentEvents().empty());
    EXPECT_TRUE(clockkit::CLKWatchFaceLibrary::takeRecord().empty());
}

} // namespace
} // namespace watch
