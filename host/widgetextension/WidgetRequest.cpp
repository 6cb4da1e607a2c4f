#include "WidgetRequest.h"

#include "EntryText.h"

#include "dispatch/Dispatch.h"
#include "widget/TimelineProviders.h"

#include <algorithm>

namespace widgetextension {

namespace {

using widgetkit::WidgetFamily;

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

std::string fieldLines(const EntryFields& fields, const char* indent) {
    std::string text;
    for (const auto& [field, value] : fields)
        text += indent + field + ": " + value + "\n";
    return text;
}

template <class Provider>
std::optional<std::string> answer(const WidgetRequest& request,
                                  const widget::SelectFamilyMemberIntent& configuration) {
    using Entry = typename Provider::Entry;
    const Provider provider;
    const widgetkit::TimelineProviderContext context{request.family, 0, 0, false};
    std::optional<std::string> text;
    if (request.type == RequestType::snapshot) {
        provider.getSnapshot(configuration, context, [&text](Entry entry) {
            text = "entry:\n" + fieldLines(entryFields(entry), "  ");
        });
    } else {
        provider.getTimeline(configuration, context, [&text](widgetkit::Timeline<Entry> timeline) {
            std::string lines = "policy: " + timeline.policy.description() + "\n" +
                                "entries: " + std::to_string(timeline.entries.size()) + "\n";
            for (std::size_t i = 0; i < timeline.entries.size(); ++i)
                lines += "entry " + std::to_string(i + 1) + ":\n" +
                         fieldLines(entryFields(timeline.entries[i]), "  ");
            text = lines;
        });
    }
    dispatch::drain();
    return text;
}

} // namespace

const std::vector<WidgetDescription>& widgetDescriptions() {
    static const std::vector<WidgetDescription> widgets{
        {oxygenWidgetKind,
         {WidgetFamily::systemSmall, WidgetFamily::accessoryInline, WidgetFamily::accessoryRectangular,
          WidgetFamily::accessoryCircular}},
        {heartRateWidgetKind, {WidgetFamily::systemSmall}},
        {pulseOxygenWidgetKind, {WidgetFamily::systemMedium}},
    };
    return widgets;
}

std::variant<WidgetRequest, WidgetRequestError> parseWidgetRequest(std::span<const std::string> positional,
                                                                   std::optional<std::string> memberId) {
    if (positional.size() != 3)
        return WidgetRequestError{"a request needs a widget kind, a family and snapshot or timeline"};

    const auto& widgets = widgetDescriptions();
    const auto widget = std::find_if(widgets.begin(), widgets.end(),
                                     [&](const WidgetDescription& w) { return w.kind == positional[0]; });
    if (widget == widgets.end()) {
        std::vector<std::string> kinds;
        for (const auto& w : widgets)
            kinds.emplace_back(w.kind);
        return WidgetRequestError{"unknown widget kind \"" + positional[0] + "\" (kinds: " + joined(kinds) +
                                  ")"};
    }
    std::vector<std::string> offered;
    for (const auto family : widget->families)
        offered.emplace_back(widgetkit::name(family));
    const auto family = widgetkit::widgetFamilyNamed(positional[1]);
    if (!family)
        return WidgetRequestError{"unknown widget family \"" + positional[1] + "\" (" +
                                  std::string(widget->kind) + " offers " + joined(offered) + ")"};
    if (std::find(widget->families.begin(), widget->families.end(), *family) == widget->families.end())
        return WidgetRequestError{std::string(widget->kind) + " does not offer the family " + positional[1] +
                                  " (it offers " + joined(offered) + ")"};
    RequestType type;
    if (positional[2] == "snapshot")
        type = RequestType::snapshot;
    else if (positional[2] == "timeline")
        type = RequestType::timeline;
    else
        return WidgetRequestError{"unknown request \"" + positional[2] + "\" (snapshot or timeline)"};
    return WidgetRequest{positional[0], *family, std::move(memberId), type};
}

std::optional<std::string> answerWidgetRequest(const WidgetRequest& request,
                                               const widget::SelectFamilyMemberIntent& configuration) {
    if (request.kind == oxygenWidgetKind)
        return answer<widget::OxygenTimelineProvider>(request, configuration);
    if (request.kind == heartRateWidgetKind)
        return answer<widget::HeartRateTimelineProvider>(request, configuration);
    if (request.kind == pulseOxygenWidgetKind)
        return answer<widget::PulseOxygenTimelineProvider>(request, configuration);
    return std::nullopt;
}

} // namespace widgetextension
