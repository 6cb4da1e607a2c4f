#pragma once

#include "widgetkit/WidgetConfiguration.h"

#include "ui/View.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace widgetkit {

// An extension's widgets. The body is asked for on the system the extension runs on, as its
// "if #available" checks see it.
class WidgetBundle {
public:
    virtual ~WidgetBundle() = default;
    virtual std::vector<WidgetConfiguration> body(int iOSMajorVersion) const = 0;
};

// What WidgetKit keeps of a widget extension it runs: the configurations of the bundle's
// widgets, in the bundle's order, built once for the system. The providers are asked through
// them from then on.
class WidgetExtension {
public:
    WidgetExtension(const WidgetBundle& bundle, int iOSMajorVersion);

    int iOSMajorVersion() const { return iOSMajorVersion_; }
    const std::vector<WidgetConfiguration>& widgets() const { return widgets_; }
    // The widget of that kind, if the bundle has one.
    const WidgetConfiguration* widget(std::string_view kind) const;

private:
    int iOSMajorVersion_;
    std::vector<WidgetConfiguration> widgets_;
};

// Where a tap on a shown widget goes: the URL of the whole widget (widgetURL; the last one set
// wins when several are) and the destinations of its links, in the order they appear.
struct TapTargets {
    std::optional<std::string> widgetURL;
    std::vector<std::string> links;
};

// The tap targets of a widget's view as it is shown in the environment.
TapTargets tapTargets(const ui::View& view, const ui::Environment& environment);

} // namespace widgetkit
