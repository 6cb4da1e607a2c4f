/*
 * Tests start-up. It checks the table that turns a hardware identifier into a model and whether
 * each model qualifies for the new track. It then checks which root the start screens choose from
 * the model and the phone's stored flag. On a fixture with an extension delegate installed while
 * the app is inactive, it also checks what analytics records on launch and activation, where the
 * user id comes from, how later flags and activations change the root, and which complication
 * launches choose it again. launch copies the platform's launch-then-activate order and drains the
 * main queue after each step, while roots consumes the navigation record and keeps only the root
 * reloads.
 */
#include "ScreensFixture.h"

#include "watch/app/ExtensionDelegate.h"
#include "watch/app/ModelAppleWatchService.h"

#include "watch/core/WatchConnectivityService.h"

#include "clockkit/CLKWatchFaceLibrary.h"
#include "devicemodel/DeviceModel.h"
#include "foundation/NotificationCenter.h"
#include "keychain/Keychain.h"

namespace watch {
namespace {

using testing::ScreensTest;

// Matching is exact: lower case, a trailing space, the empty string and an unlisted minor number
// such as Watch7,6 all give unknown, and unknown counts as qualifying for the new track.
TEST(ModelAppleWatchService, EveryTableIdentifierAndTheUnknownOnes) {
    struct Case {
        const char* identifier;
        AppleWatchModel model;
        bool newTrack;
    };
    using enum AppleWatchModel;
    const std::vector<Case> cases{
        {"Watch1,1", appleWatchSeries0, false},
        {"Watch2,3", appleWatchSeries2, false},
        {"Watch2,6", appleWatchSeries1, false},
        {"Watch5,4", appleWatchSeries5, false},
        {"Watch5,9", appleWatchSeriesSE, false},
        {"Watch6,1", appleWatchSeries6, true},
        {"Watch6,9", appleWatchSeries7, true},
        {"Watch6,10", appleWatchSeriesSE2, false},
        {"Watch6,17", appleWatchSeries8, true},
        {"Watch6,18", appleWatchSeriesUltra, true},
        {"Watch7,1", appleWatchSeries9, true},
        {"Watch7,5", appleWatchSeriesUltra2, true},
        {"Watch7,11", appleWatchSeries10, true},
        {"Watch7,12", appleWatchSeriesUltra3, true},
        {"Watch7,16", appleWatchSeriesSE3, false},
        {"Watch7,20", appleWatchSeries11, true},
        {"Watch8,5", appleWatchSeries12, true},
        {"Watch8,1", appleWatchSeriesUltra4, true},
        {"Watch9,1", unknown, true},
        {"watch7,1", unknown, true},
        {"Watch7,1 ", unknown, true},
        {"", unknown, true},
        {"Watch7,6", unknown, true},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(ModelAppleWatchService::model(each.identifier), each.model) << each.identifier;
        EXPECT_EQ(qualifiesForNewTrack(ModelAppleWatchService::model(each.identifier)), each.newTrack)
            << each.identifier;
    }
}

class StartUpTest : public ScreensTest {
protected:
    // Starting inactive means the activation in launch is a real change of state, which the
    // delegate then hears about.
    void SetUp() override {
        ScreensTest::SetUp();
        setState(watchkit::WKApplicationState::inactive);
        delegate = std::make_shared<ExtensionDelegate>();
        watchkit::WKExtension::shared().setDelegate(delegate);
    }
    void TearDown() override {
        delegate.reset();
        // The identifier is emptied so the next test does not start on this test's watch model.
        devicemodel::setHardwareModelIdentifier("");
        ScreensTest::TearDown();
    }

    // Launch and first activation, as the platform does them, on a watch of that model.
    void launch(const char* model) {
        // The model is set before launching, because the launch already chooses the root from it.
        devicemodel::setHardwareModelIdentifier(model);
        watchkit::WKExtension::shared().finishLaunching();
        dispatch::drain();
        setState(watchkit::WKApplicationState::active);
        dispatch::drain();
    }

    // The root reloads since the last call.
    std::vector<std::string> roots() {
        std::vector<std::string> lines;
        // takeRecord consumes the record, so each call returns only the lines since the previous
        // call.
        for (auto& line : navigation().takeRecord())
            if (line.starts_with("root"))
                lines.push_back(line);
        return lines;
    }

    // What the phone link does with "shouldShowWatchNewTrack": store the text, then post.
    void phoneSendsNewTrackFlag(bool value) {
        // The flag is stored as the text "true" or "false", not as a boolean, which is the form
        // the start-up code has to read.
        foundation::UserDefaults::standard().set(foundation::Value(value ? "true" : "false"),
                                                 keys::shouldShowWatchNewTrack);
        foundation::NotificationCenter::defaultCenter().post(
            WatchConnectivityService::shouldShowWatchNewTrackNotification);
        dispatch::drain();
    }

    static constexpr const char* pages =
        "root pages: TrackController | HeartRateLogs | OxygenSaturationLogs, page 1 in front";
    static constexpr const char* newTrack = "root: NewTrackController";

    std::shared_ptr<ExtensionDelegate> delegate;
};

TEST_F(StartUpTest, TheRootDependsOnTheModelAndThePhonesFlag) {
    struct Case {
        const char* model;
        std::optional<const char*> flag;
        const char* root;
    };
    // With no stored flag the model decides, so Watch7,1 and the unknown Watch42,1 get the new
    // track. A qualifying model keeps it with a flag only when the flag reads exactly "true": both
    // "false" and "TRUE" give the pages on Watch7,1.
    const std::vector<Case> cases{
        {"Watch7,1", std::nullopt, newTrack},  {"Watch6,10", std::nullopt, pages},
        {"Watch42,1", std::nullopt, newTrack}, {"Watch7,14", std::nullopt, pages},
        {"Watch4,2", std::nullopt, pages},     {"Watch7,1", "false", pages},
        {"Watch7,1", "TRUE", pages},           {"Watch8,1", "true", newTrack},
    };
    for (const auto& each : cases) {
        // A missing flag is removed outright, so the value from the previous case cannot leak into
        // this one.
        if (each.flag)
            foundation::UserDefaults::standard().set(foundation::Value(*each.flag),
                                                     keys::shouldShowWatchNewTrack);
        else
            foundation::UserDefaults::standard().removeObject(keys::shouldShowWatchNewTrack);
        devicemodel::setHardwareModelIdentifier(each.model);
        ExtensionDelegate::showStartScreens();
        // showStartScreens only queues the reload, so nothing shows until the main queue is
        // drained.
        EXPECT_TRUE(roots().empty()); // only once the caller has returned
        dispatch::drain();
        EXPECT_EQ(roots(), (std::vector<std::string>{each.root})) << each.model;
    }
}

TEST_F(StartUpTest, LaunchSetsUpAnalyticsWithTheKeychainUserIdAndActivationCountsTheOpening) {
    // Watch6,10 does not qualify for the new track, so the pages are chosen.
    launch("Watch6,10");
    const auto record = analyticsclient::takeClientRecord();
    // The page in front appears before the delegate hears of the activation, and again after
    // the root reload that the activation asks for.
    EXPECT_EQ(record, (std::vector<std::string>{"user id not set", "track aw app track tap {}",
                                                "track aw app opened {}", "track aw app track tap {}"}));
    // Launch and activation both choose the root.
    EXPECT_EQ(roots(), (std::vector<std::string>{pages, pages}));
    // Page 1 of the pages, the one put in front, is TrackController.
    EXPECT_EQ(navigation().front()->identifier(), "TrackController");
}

TEST_F(StartUpTest, TheUserIdComesFromTheSharedKeychainItem) {
    // The id is stored as a synchronizable item under the shared service and access group, which
    // is where the launch looks for it.
    keychain::Keychain(keychainItem::service, keychainItem::accessGroup)
        .synchronizable(true)
        .set("user-7", keychainItem::userIdKey);
    launch("Watch7,1");
    EXPECT_EQ(analyticsclient::takeClientRecord().front(), "user id user-7");
}

TEST_F(StartUpTest, TheFirstFalseFlagFromThePhoneShowsThePagesAndLaterOnesWaitForActivation) {
    launch("Watch7,1");
    EXPECT_EQ(roots(), (std::vector<std::string>{newTrack, newTrack}));
    phoneSendsNewTrackFlag(false);
    EXPECT_EQ(roots(), (std::vector<std::string>{pages}));
    // Only the first flag after launch switches the root at once; after that the link stops
    // listening, so these two flags are only stored, and the next activation picks up the last
    // one, false.
    phoneSendsNewTrackFlag(true);
    phoneSendsNewTrackFlag(false);
    EXPECT_TRUE(roots().empty());
    setState(watchkit::WKApplicationState::inactive);
    setState(watchkit::WKApplicationState::active);
    dispatch::drain();
    EXPECT_EQ(roots(), (std::vector<std::string>{pages}));
}

TEST_F(StartUpTest, ATrueFlagFirstChoosesNothingAndStillEndsTheListening) {
    launch("Watch7,1");
    roots();
    // The new track is already showing, so a true flag changes nothing, yet the listening still
    // ends and the false flag after it reloads nothing.
    phoneSendsNewTrackFlag(true);
    phoneSendsNewTrackFlag(false);
    EXPECT_TRUE(roots().empty());
}

TEST_F(StartUpTest, OnlyAComplicationLaunchWithADateChoosesTheRootAgain) {
    launch("Watch7,1");
    roots();
    // No user info, an empty one, a date under another key and a text under the date key are all
    // ignored.
    const std::vector<std::optional<foundation::Dictionary>> ignored{
        std::nullopt,
        foundation::Dictionary{},
        foundation::Dictionary{{"other", foundation::Value(testing::morning)}},
        foundation::Dictionary{{clockkit::CLKLaunchedTimelineEntryDateKey, foundation::Value("2026-12-16")}},
    };
    for (const auto& userInfo : ignored)
        watchkit::WKExtension::shared().openWithUserActivity(userInfo);
    dispatch::drain();
    EXPECT_TRUE(roots().empty());
    // Only an actual date under the timeline key chooses the root again; on Watch7,1 with no flag
    // that is the new track.
    watchkit::WKExtension::shared().openWithUserActivity(foundation::Dictionary{
        {clockkit::CLKLaunchedTimelineEntryDateKey, foundation::Value(testing::morning)}});
    dispatch::drain();
    EXPECT_EQ(roots(), (std::vector<std::string>{newTrack}));
}

} // namespace
} // namespace watch
