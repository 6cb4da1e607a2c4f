#pragma once

#include "ui/ViewCore.h"

#include <string>

// Modifiers that neither lay out nor paint: they tell the system about the view.
namespace ui {

// Shown even where the system redacts the view's data.
struct Unredacted {
    void outline(OutlineWriter& writer) const;
};
// The link a tap anywhere on the widget opens.
struct WidgetURL {
    std::string url;
    void outline(OutlineWriter& writer) const;
};

} // namespace ui
