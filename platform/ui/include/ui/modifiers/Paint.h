#pragma once

#include "ui/ViewCore.h"

#include <string_view>

// Modifiers that change how a view is painted, or paint views of their own with it.
namespace ui {

struct Opacity {
    double value = 1;
    void outline(OutlineWriter& writer) const;
};
struct Background {
    View content;
    Alignment alignment = Alignment::center;
    void outline(OutlineWriter& writer) const;
    Background resolved(const Environment& environment) const;
};
struct ClipShape {
    View shape;
    void outline(OutlineWriter& writer) const;
    ClipShape resolved(const Environment& environment) const;
};
struct WidgetAccentable {
    bool accentable = true;
    void outline(OutlineWriter& writer) const;
};

// Where a container background goes; the platform has one place, the widget's.
enum class ContainerBackgroundPlacement { widget };
std::string_view name(ContainerBackgroundPlacement placement);

struct ContainerBackground {
    ContainerBackgroundPlacement placement;
    Alignment alignment = Alignment::center;
    View content;
    void outline(OutlineWriter& writer) const;
    ContainerBackground resolved(const Environment& environment) const;
};

} // namespace ui
