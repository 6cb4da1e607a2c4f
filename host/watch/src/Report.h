#pragma once

#include "Stage.h"

#include "foundation/Date.h"
#include "foundation/Value.h"
#include "watchkit/WKExtension.h"

#include <optional>
#include <string>
#include <vector>

namespace watchhost {

// A date as the reports print it: "2026-12-16 09:30:00 +0000".
std::string dateText(foundation::Date date);

// Prints what happened on the stage: after each step what changed since the last report, at
// the end the stored lists and settings. What it says is stored is what the domain's file
// holds; a change the file did not take is said to be not stored, with the reason.
class Report {
public:
    explicit Report(Stage& stage);

    // Everything that happened since the last report, by kind, in the order it happened.
    void afterStep();
    void atEnd();

private:
    // The extension's state, where the user is and what the screen in front shows (each when
    // it changed), watch-face offers and the calls that reached the analytics client.
    void interface();
    void storedChanges();

    Stage& stage_;
    // The domain as the program had it, and as its file held it, at the last report.
    foundation::Dictionary settings_;
    foundation::Dictionary stored_;
    std::optional<std::string> unreadable_;
    // What was last printed of the interface.
    std::optional<watchkit::WKApplicationState> shownState_;
    std::vector<std::string> shownScreen_;
};

} // namespace watchhost
