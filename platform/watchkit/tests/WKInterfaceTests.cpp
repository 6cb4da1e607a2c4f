#include "watchkit/WKInterfaceController.h"

#include <gtest/gtest.h>

namespace watchkit {
namespace {

class Screen final : public WKInterfaceController {
public:
    Screen()
        : WKInterfaceController("Screen") {}
    std::vector<std::string> calls;

protected:
    void willActivate() override { calls.push_back(isActive() ? "willActivate (active)" : "willActivate"); }
    void didDeactivate() override {
        calls.push_back(isActive() ? "didDeactivate (active)" : "didDeactivate");
    }
};

TEST(WKInterface, ElementChangesAreRecordedInOrder) {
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
    EXPECT_TRUE(WKInterfaceObject::takeRecord().empty());
}

TEST(WKInterface, ActivationCallsTheScreenWithItsStateAlreadySet) {
    Screen screen;
    screen.activate();
    screen.deactivate();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"willActivate (active)", "didDeactivate"}));
}

} // namespace
} // namespace watchkit
