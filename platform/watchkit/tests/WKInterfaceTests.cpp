/*
 * Tests interface elements and tables. Element setters write lines to the shared record in call
 * order, and controller hooks see the active flag already changed. Tables keep or remake row
 * controllers by type, picker selection from code does not call the action, button taps need an
 * action and a shown button, and label colour can be set and cleared.
 */
#include "watchkit/WKInterfaceController.h"
#include "watchkit/WKInterfacePicker.h"
#include "watchkit/WKInterfaceTable.h"
#include "watchkit/WKStoryboard.h"

#include <gtest/gtest.h>

namespace watchkit {
namespace {

class Screen final : public WKInterfaceController {
public:
    Screen()
        : WKInterfaceController("Screen") {}
    std::vector<std::string> calls;

protected:
    // Each hook logs whether the screen was already active when it ran.
    void willActivate() override { calls.push_back(isActive() ? "willActivate (active)" : "willActivate"); }
    void didDeactivate() override {
        calls.push_back(isActive() ? "didDeactivate (active)" : "didDeactivate");
    }
};

TEST(WKInterface, ElementChangesAreRecordedInOrder) {
    // Drains lines left in the shared record by earlier tests.
    WKInterfaceObject::takeRecord();
    WKInterfaceLabel label("value", "--");
    WKInterfaceButton button("button", "Go");
    EXPECT_EQ(label.text(), "--");
    label.setText("97%");
    button.setHidden(true);
    button.setTitle("Stop");
    label.setHidden(false);
    EXPECT_EQ(label.text(), "97%");
    EXPECT_TRUE(button.isHidden());
    EXPECT_EQ(button.title(), "Stop");
    EXPECT_EQ(WKInterfaceObject::takeRecord(),
              (std::vector<std::string>{"value text \"97%\"", "button hidden", "button title \"Stop\"",
                                        "value shown"}));
    // The previous take emptied the record.
    EXPECT_TRUE(WKInterfaceObject::takeRecord().empty());
}

TEST(WKInterface, ActivationCallsTheScreenWithItsStateAlreadySet) {
    Screen screen;
    screen.activate();
    screen.deactivate();
    // willActivate sees active true and didDeactivate sees it false, so the flag changes before
    // each hook.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"willActivate (active)", "didDeactivate"}));
}

// A row type whose controller counts itself, so reuse shows.
class CountedRow final : public WKRowController {
public:
    explicit CountedRow(int serial)
        : serial(serial) {}
    int serial;
};

class WKInterfaceTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        WKStoryboard::shared().reset();
        // Each controller made takes the next serial; other adds 1000 so remade rows stand apart
        // from kept ones.
        WKStoryboard::shared().registerRowType("row", [this] { return std::make_shared<CountedRow>(++made); });
        WKStoryboard::shared().registerRowType("other", [this] { return std::make_shared<CountedRow>(1000 + ++made); });
    }
    void TearDown() override { WKStoryboard::shared().reset(); }

    std::vector<int> serials() const {
        std::vector<int> result;
        // Rows without a CountedRow controller show as 0.
        for (std::size_t i = 0; i < table.numberOfRows(); ++i) {
            auto row = std::dynamic_pointer_cast<CountedRow>(table.rowControllerAtIndex(i));
            result.push_back(row ? row->serial : 0);
        }
        return result;
    }

    int made = 0;
    WKInterfaceTable table{"table"};
};

TEST_F(WKInterfaceTableTest, SettingTheRowCountKeepsRowsOfTheSameTypeAndRemakesOthers) {
    table.setNumberOfRows(3, "row");
    EXPECT_EQ(serials(), (std::vector<int>{1, 2, 3}));
    table.setNumberOfRows(2, "row");
    EXPECT_EQ(serials(), (std::vector<int>{1, 2}));
    table.setNumberOfRows(3, "other");
    // Retyping remakes the two kept rows as the fourth and fifth made and appends the sixth, each
    // plus 1000.
    EXPECT_EQ(serials(), (std::vector<int>{1004, 1005, 1006}));
    table.setNumberOfRows(0, "row");
    EXPECT_EQ(table.numberOfRows(), 0u);
}

TEST_F(WKInterfaceTableTest, InsertsAndRemovesByIndexIgnoringIndexesBeyondTheEnd) {
    table.setNumberOfRows(2, "row");
    table.insertRowsAtIndexes({0}, "row");
    // The new row takes serial 3 at the front.
    EXPECT_EQ(serials(), (std::vector<int>{3, 1, 2}));
    table.insertRowsAtIndexes({5}, "row");
    // 5 is beyond three rows and is skipped.
    EXPECT_EQ(serials(), (std::vector<int>{3, 1, 2}));
    table.insertRowsAtIndexes({3}, "row");
    // 3 equals the row count, so serial 4 is appended.
    EXPECT_EQ(serials(), (std::vector<int>{3, 1, 2, 4}));
    // Indexes name rows of the table before the removal.
    table.removeRowsAtIndexes({0, 2, 9});
    EXPECT_EQ(serials(), (std::vector<int>{1, 4}));
    // Two rows remain, so index 2 is out of range.
    EXPECT_EQ(table.rowControllerAtIndex(2), nullptr);
    EXPECT_EQ(table.rowTypeAtIndex(1), "row");
}

TEST_F(WKInterfaceTableTest, ARowTypeTheStoryboardLacksGivesARowWithoutController) {
    // The storyboard has no unknown type, so the row exists without a controller.
    table.setNumberOfRows(1, "unknown");
    EXPECT_EQ(table.numberOfRows(), 1u);
    EXPECT_EQ(table.rowControllerAtIndex(0), nullptr);
}

TEST(WKInterface, PickerSelectionFromCodeIsSilentAndTheUsersCallsTheAction) {
    WKInterfacePicker picker("picker");
    std::vector<std::ptrdiff_t> changes;
    picker.setAction([&](std::ptrdiff_t index) { changes.push_back(index); });
    picker.setItems({{"70 %"}, {"71 %"}, {"72 %"}});
    EXPECT_EQ(picker.selectedItemIndex(), std::nullopt);
    picker.setSelectedItemIndex(1);
    picker.setSelectedItemIndex(3);
    picker.setSelectedItemIndex(-1);
    // 3 and -1 are out of range and leave index 1 selected.
    EXPECT_EQ(picker.selectedItemIndex(), 1u);
    // Selection from code never calls the action.
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(picker.userSelects(2));
    // Index 3 is past the three items; the action is not called.
    EXPECT_FALSE(picker.userSelects(3));
    EXPECT_EQ(changes, (std::vector<std::ptrdiff_t>{2}));
    EXPECT_EQ(picker.describe(), "picker picker, 3 items, at \"72 %\"");
    // New items clear the selection.
    picker.setItems({{"1"}});
    EXPECT_EQ(picker.selectedItemIndex(), std::nullopt);
}

TEST(WKInterface, AButtonTapReachesItsActionOnlyWhenShown) {
    WKInterfaceButton button("save", "");
    int taps = 0;
    // No action is set yet, so the tap fails.
    EXPECT_FALSE(button.tap());
    button.setAction([&] { ++taps; });
    EXPECT_TRUE(button.tap());
    button.setHidden(true);
    // Hidden buttons ignore taps; the counter stays at 1.
    EXPECT_FALSE(button.tap());
    EXPECT_EQ(taps, 1);
    button.setBackgroundImageNamed("ButtonOxygenBackground");
    // The empty title is left out of the description.
    EXPECT_EQ(button.describe(), "save button on \"ButtonOxygenBackground\"");
}

TEST(WKInterface, ALabelColourCanBeClearedBackToItsOwn) {
    WKInterfaceLabel label("value", "");
    const auto red = uikit::UIColor(255 / 255.0, 98 / 255.0, 112 / 255.0);
    label.setText("91%");
    label.setTextColor(red);
    EXPECT_EQ(label.textColor(), red);
    // describe appends the colour's description after the quoted text.
    EXPECT_EQ(label.describe(), "value \"91%\" #FF6270");
    label.setTextColor(std::nullopt);
    EXPECT_EQ(label.textColor(), std::nullopt);
    // Clearing the colour drops it from the description.
    EXPECT_EQ(label.describe(), "value \"91%\"");
}

} // namespace
} // namespace watchkit
