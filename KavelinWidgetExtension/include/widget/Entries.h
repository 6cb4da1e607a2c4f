#pragma once

#include "foundation/Date.h"
#include "ui/Image.h"
#include "widget/WidgetViewState.h"

#include <optional>
#include <string>

namespace widget {

// The timeline entries: everything the widget views show and the deep links take. Built once
// and handed to the views; the photo is the redrawn thumbnail, never the photo data.

// The medium widget's entry, with both values.
struct PulseOxygenEntry {
    WidgetViewState state;
    std::string id;
    std::string name;
    std::optional<ui::Image> image;
    std::string heartRatevalue;
    std::string oxygenValue;
    std::optional<foundation::Date> heartRateDate;
    std::optional<foundation::Date> oxygenDate;
    foundation::Date date;
};

// The entry of a widget that shows one value of a member; in a normal entry date is the time of
// the value.
struct MemberEntry {
    WidgetViewState state;
    std::string id;
    std::string name;
    std::optional<ui::Image> image;
    std::string value;
    foundation::Date date;
};

// The heart-rate widget's entry, and the blood-oxygen widget's (small and lock-screen families).
using HeartRateEntry = MemberEntry;
using OxygenEntry = MemberEntry;

} // namespace widget
