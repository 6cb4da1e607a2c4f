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

// The heart-rate widget's entry; in a normal entry date is the time of the value.
struct HeartRateEntry {
    WidgetViewState state;
    std::string id;
    std::string name;
    std::optional<ui::Image> image;
    std::string value;
    foundation::Date date;
};

// The blood-oxygen widget's entry (small and lock-screen families alike).
struct OxygenEntry {
    WidgetViewState state;
    std::string id;
    std::string name;
    std::optional<ui::Image> image;
    std::string value;
    foundation::Date date;
};

} // namespace widget
