/*
 * Tests that application state changes move the navigation's front screen in and out of activity
 * and reach the delegate once per change, with user activity reported with its dictionary size.
 */
#include "watchkit/WKExtension.h"
#include "watchkit/WKInterfaceNavigation.h"
#include "watchkit/WKStoryboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace watchkit {
namespace {

// Delegate that logs each callback it receives, in order.
class Journal final : public WKExtensionDelegate {
public:
    std::vector<std::string> calls;
    void applicationDidFinishLaunching() override { calls.push_back("launched"); }
    void applicationDidBecomeActive() override { calls.push_back("active"); }
    void applicationWillResignActive() override { calls.push_back("resign"); }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void handleUserActivity(const std::optional<foundation::Dictionary>& userInfo) override {
        calls.push_back(userInfo ? "activity with " + std::to_string(userInfo->size()) : "activity");
    }
};

class Screen final : public WKInterfaceController {
public:
    Screen()
        : WKInterfaceController("Screen") {}
};

TEST(WKExtension, StateChangesMoveTheScreenInFrontAndTellTheDelegate) {
    auto& extension = WKExtension::shared();
    auto& navigation = WKInterfaceNavigation::shared();
    // The extension, navigation and storyboard are process-wide, so the test clears them first and
    // again at the end.
    extension.reset();
    navigation.reset();
    WKStoryboard::shared().registerController("Screen", [] { return std::make_shared<Screen>(); });
    auto journal = std::make_shared<Journal>();
    extension.setDelegate(journal);

    extension.finishLaunching();
    WKInterfaceController::reloadRootControllers({{"Screen", {}}});
    EXPECT_EQ(extension.applicationState(), WKApplicationState::inactive);
    // Right after launch the state is inactive, and the single root screen is expected not to be
    // active yet.
    EXPECT_FALSE(navigation.front()->isActive());

    extension.setApplicationState(WKApplicationState::active);
    EXPECT_TRUE(navigation.front()->isActive());
    // Setting the same state twice is expected to add nothing: the journal holds one "active".
    extension.setApplicationState(WKApplicationState::active);
    // Going from active to background is expected to report both resign and background.
    extension.setApplicationState(WKApplicationState::background);
    EXPECT_FALSE(navigation.front()->isActive());
    // Returning to inactive from background is expected to add no journal entry.
    extension.setApplicationState(WKApplicationState::inactive);
    extension.openWithUserActivity(std::nullopt);
    // A one-entry dictionary is logged as "activity with 1"; nullopt as plain "activity".
    extension.openWithUserActivity(foundation::Dictionary{{"key", foundation::Value(1)}});
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"launched", "active", "resign", "background",
                                                        "activity", "activity with 1"}));
    extension.reset();
    navigation.reset();
    WKStoryboard::shared().reset();
}

} // namespace
} // namespace watchkit
