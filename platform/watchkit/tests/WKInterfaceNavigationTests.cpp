/*
 * Tests the shared navigation with screens that log awake, willActivate, didAppear and
 * didDeactivate into one journal. The tests check which screens wake, which one activates and in
 * what order for paged roots, swipes, pushes, going back, root reloads and visibility changes.
 */
#include "watchkit/WKInterfaceNavigation.h"
#include "watchkit/WKStoryboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace watchkit {
namespace {

// Screens that write every platform call into one shared journal.
class JournalScreen final : public WKInterfaceController {
public:
    // Screen whose hooks append "identifier event" lines to a journal owned by the fixture; it
    // must not outlive that journal.
    JournalScreen(std::string identifier, std::vector<std::string>& journal)
        : WKInterfaceController(std::move(identifier))
        , journal_(journal) {
        // A label named title showing the identifier, which describeFront prints as title "B"
        // indented by two spaces.
        addInterfaceObject(std::make_shared<WKInterfaceLabel>("title", this->identifier()));
    }

protected:
    void awakeWithContext(const Context& context) override {
        // The pointer form of any_cast gives null for an empty or non-string context, so only
        // string contexts are appended to the line.
        const auto* text = std::any_cast<std::string>(&context);
        journal_.push_back(identifier() + " awake" + (text ? " " + *text : ""));
    }
    void willActivate() override { journal_.push_back(identifier() + " willActivate"); }
    void didAppear() override { journal_.push_back(identifier() + " didAppear"); }
    void didDeactivate() override { journal_.push_back(identifier() + " didDeactivate"); }

private:
    std::vector<std::string>& journal_;
};

class WKInterfaceNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both singletons are reset so that state from other tests does not leak in.
        navigation.reset();
        WKStoryboard::shared().reset();
        for (const char* name : {"A", "B", "C", "Picker"})
            WKStoryboard::shared().registerController(
                name, [this, name] { return std::make_shared<JournalScreen>(name, journal); });
        // reset leaves the interface hidden; it is shown here so fronts activate.
        navigation.setVisible(true);
    }
    void TearDown() override {
        navigation.reset();
        WKStoryboard::shared().reset();
    }

    std::vector<std::string> takeJournal() { return std::exchange(journal, {}); }

    WKInterfaceNavigation& navigation = WKInterfaceNavigation::shared();
    std::vector<std::string> journal;
};

TEST_F(WKInterfaceNavigationTest, PagesAllWakeAndOnlyThePageInFrontActivates) {
    // An empty context list gives each page an empty Context; pageIndex 1 puts B in front.
    WKInterfaceController::reloadRootPageControllersWithNames({"A", "B", "C"}, {},
                                                              WKPageOrientation::horizontal, 1);
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"A awake", "B awake", "C awake", "B willActivate", "B didAppear"}));
    EXPECT_EQ(navigation.takeRecord(), (std::vector<std::string>{"root pages: A | B | C, page 2 in front"}));
    EXPECT_EQ(navigation.describeFront(),
              (std::vector<std::string>{"screen: B (page 2 of 3)", "  title \"B\""}));

    EXPECT_TRUE(navigation.swipeToPage(2));
    // Index 3 is past the three pages, so it fails and logs nothing.
    EXPECT_FALSE(navigation.swipeToPage(3));
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"B didDeactivate", "C willActivate", "C didAppear"}));
}

TEST_F(WKInterfaceNavigationTest, APushCoversThePagesAndGoingBackReturns) {
    WKInterfaceController::reloadRootPageControllersWithNames({"A", "B"}, {}, WKPageOrientation::horizontal,
                                                              0);
    takeJournal();
    navigation.front()->pushControllerWithName("Picker", std::string("oxygen"));
    // Swiping is refused while a pushed screen covers the pages.
    EXPECT_FALSE(navigation.swipeToPage(1)); // the pushed screen is in the way
    EXPECT_TRUE(navigation.goBack());
    // Nothing is left to pop, so the second goBack fails.
    EXPECT_FALSE(navigation.goBack());
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"A didDeactivate", "Picker awake oxygen", "Picker willActivate",
                                        "Picker didAppear", "Picker didDeactivate", "A willActivate",
                                        "A didAppear"}));
    navigation.takeRecord();
    // A name that is not registered only records a line; A stays in front.
    navigation.front()->pushControllerWithName("Nowhere", {});
    EXPECT_EQ(navigation.takeRecord(), (std::vector<std::string>{"no screen \"Nowhere\" in the storyboard"}));
    EXPECT_EQ(navigation.front()->identifier(), "A");
}

TEST_F(WKInterfaceNavigationTest, ARootReloadDeactivatesTheOldFrontAndDropsPushes) {
    WKInterfaceController::reloadRootControllers({{"A", std::string("first")}});
    navigation.push("Picker", {});
    takeJournal();
    navigation.takeRecord();
    // Two names make a paged root even though Missing is skipped, so C is page 1 of the pages
    // made.
    WKInterfaceController::reloadRootControllers({{"C", {}}, {"Missing", {}}});
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"Picker didDeactivate", "C awake", "C willActivate", "C didAppear"}));
    EXPECT_EQ(navigation.takeRecord(), (std::vector<std::string>{"no screen \"Missing\" in the storyboard",
                                                                 "root pages: C, page 1 in front"}));
    // The reload dropped the pushed Picker.
    EXPECT_TRUE(navigation.pushed().empty());
}

TEST_F(WKInterfaceNavigationTest, HiddenInterfaceWakesScreensButActivatesThemOnlyWhenShown) {
    navigation.setVisible(false);
    // While hidden the root only wakes.
    WKInterfaceController::reloadRootControllers({{"A", {}}});
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A awake"}));
    navigation.setVisible(true);
    navigation.setVisible(false);
    // Showing activates and shows A; hiding deactivates it.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A willActivate", "A didAppear", "A didDeactivate"}));
    EXPECT_FALSE(navigation.front()->isActive());
}

} // namespace
} // namespace watchkit
