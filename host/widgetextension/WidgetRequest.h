#pragma once

#include "WidgetViewText.h"

#include "widget/KavelinWidgets.h"
#include "widget/common/SelectFamilyMemberIntent.h"
#include "widgetkit/WidgetFamily.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace widgetextension {

using widget::heartRateWidgetKind;
using widget::oxygenWidgetKind;
using widget::pulseOxygenWidgetKind;

// A widget the extension offers: its kind and the families it can be added in, in order.
struct WidgetDescription {
    std::string_view kind;
    std::vector<widgetkit::WidgetFamily> families;
};

// The extension's widgets in the order the bundle lists them.
const std::vector<WidgetDescription>& widgetDescriptions();

enum class RequestType { snapshot, timeline };

// One request the platform makes of a widget's provider: the widget kind, the family it is
// shown in, the member its configuration names (none when absent) and what is asked for.
struct WidgetRequest {
    std::string kind;
    widgetkit::WidgetFamily family;
    std::optional<std::string> memberId;
    RequestType type;
};

struct WidgetRequestError {
    std::string message;
};

// Reads "KIND FAMILY snapshot|timeline" with the member the --member option named, if any. A
// kind or family that does not exist, or a family the widget does not offer, is an error with a
// message that says which.
std::variant<WidgetRequest, WidgetRequestError> parseWidgetRequest(std::span<const std::string> positional,
                                                                   std::optional<std::string> memberId);

// Asks the widget's provider, lets the queues run until it has answered, and describes the
// answer one field per line, each entry followed by its view in the requested family on the
// display and the view's links. Nothing when the extension has no such widget or the provider
// did not answer.
std::optional<std::string> answerWidgetRequest(const WidgetRequest& request,
                                               const widget::SelectFamilyMemberIntent& configuration,
                                               const widgetkit::WidgetExtension& extension,
                                               const Display& display);

} // namespace widgetextension
