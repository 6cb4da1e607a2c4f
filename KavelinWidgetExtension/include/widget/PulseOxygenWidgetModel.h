#pragma once

#include "foundation/Date.h"
#include "foundation/Value.h"
#include "widget/common/Box.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace widget {

// One member's widget data as the phone app stores it. The value texts are already formatted
// by the phone app and are shown as they are.
struct PulseOxygenWidgetModel {
    std::optional<foundation::Data> image;
    std::string name;
    std::string oxygen;
    std::string heartRate;
    std::optional<foundation::Date> oxygenTime;
    std::optional<foundation::Date> heartRateTime;

    bool operator==(const PulseOxygenWidgetModel&) const = default;

    // Absent fields are not written.
    foundation::Value encoded() const;
    // Nothing unless "name", "oxygen" and "heartRate" are texts and "image", "oxygenTime" and
    // "heartRateTime", when present, are data and dates; other keys are ignored.
    static std::optional<PulseOxygenWidgetModel> decode(const foundation::Value& coded);
};

using WidgetModels = std::map<std::string, Box<PulseOxygenWidgetModel>>;

// The models stored under "pulseOxygenWidgetModels", by member id. Empty when the suite, the
// key or the data is missing or any entry does not decode: all or nothing, with a warning for
// what does not decode (see storedAppGroupValue).
WidgetModels loadWidgetModels();
// The same map, shared: decoded once per version of the suite (see storedAppGroupValue).
std::shared_ptr<const WidgetModels> storedWidgetModels();
// Whether a value stored under "pulseOxygenWidgetModels" decodes: the suite's check for the
// key (foundation::UserDefaults::setValueCheck), so one that does not is kept aside before a write.
bool storedWidgetModelsDecode(const foundation::Value& stored);

} // namespace widget
