#pragma once

#include "widget/Entries.h"

#include "ui/Environment.h"
#include "ui/View.h"
#include "widgetkit/WidgetBundle.h"

#include <string>
#include <string_view>

namespace widget {

// The heart-rate widget's content: the small view, whatever the family.
struct HeartRateWidgetEntryView {
    static constexpr std::string_view name = "HeartRateWidgetEntryView";
    HeartRateEntry entry;
    ui::View body(const ui::Environment& environment) const;
};

// The blood-oxygen widget's content: the small view, or a lock-screen view for the lock-screen
// families (which exist from iOS 16 on).
struct OxygenWidgetEntryView {
    static constexpr std::string_view name = "OxygenWidgetEntryView";
    OxygenEntry entry;
    ui::View body(const ui::Environment& environment) const;
};

inline constexpr std::string_view oxygenWidgetKind = "OxygenWidget";
inline constexpr std::string_view heartRateWidgetKind = "HeartRateWidget";
inline constexpr std::string_view pulseOxygenWidgetKind = "PulseOxygenWidget";

// The three widgets, each configured by SelectFamilyMemberIntent with its provider, content,
// localized title and description and its families.
struct OxygenWidget {
    std::string kind{oxygenWidgetKind};
    widgetkit::WidgetConfiguration body(int iOSMajorVersion) const;
};

struct HeartRateWidget {
    std::string kind{heartRateWidgetKind};
    widgetkit::WidgetConfiguration body(int iOSMajorVersion) const;
};

struct PulseOxygenWidget {
    std::string kind{pulseOxygenWidgetKind};
    widgetkit::WidgetConfiguration body(int iOSMajorVersion) const;
};

// The extension's widget bundle, the program's main type: the blood-oxygen, heart-rate and
// medium widgets, in that order.
class KavelinWidgets final : public widgetkit::WidgetBundle {
public:
    std::vector<widgetkit::WidgetConfiguration> body(int iOSMajorVersion) const override;
};

} // namespace widget
