#pragma once

#include "Stage.h"

#include "foundation/Date.h"
#include "foundation/Value.h"

#include <string>

namespace watchhost {

// A date as the reports print it: "2026-12-16 09:30:00 +0000".
std::string dateText(foundation::Date date);

// Prints what happened on the stage: after each step what changed since the last report, at
// the end the stored lists and settings.
class Report {
public:
    explicit Report(Stage& stage);

    // Everything that happened since the last report, by kind, in the order it happened.
    void afterStep();
    void atEnd();

private:
    void mainScreenIfChanged();

    Stage& stage_;
    foundation::Dictionary settings_;
    // What the main screen showed when it was last printed.
    std::string shownMainScreen_;
};

} // namespace watchhost
