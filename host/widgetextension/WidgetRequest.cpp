/*
 * Parses and answers one request for a widget's entries. parseWidgetRequest checks the positional
 * words against the fixed list from widgetDescriptions and builds a WidgetRequest.
 * answerWidgetRequest looks the kind up in a running extension, asks its provider for a snapshot
 * or a timeline, and drains the dispatch queues so the provider's callback has run before the text
 * it filled in is returned. The anonymous helpers format lists and entry fields for both paths.
 */
#include "WidgetRequest.h"
#include "foundation/Escaping.h"

#include "EntryText.h"
#include "WidgetViewText.h"

#include "dispatch/Dispatch.h"

#include <algorithm>

namespace widgetextension {

namespace {

using widgetkit::WidgetFamily;

// Joins with ", " between items, choosing the separator by whether anything has been written yet:
// {"a", "b"} gives "a, b", and an empty list gives "".
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// One "field: value" line per field, each prefixed by indent and ended by a newline.
std::string fieldLines(const EntryFields& fields, const char* indent) {
    std::string text;
    for (const auto& [field, value] : fields)
        text += indent + field + ": " + value + "\n";
    return text;
}

// Entries that entryFields does not recognise still get a line, so the output never skips an entry
// silently.
std::string entryLines(const widgetkit::AnyEntry& entry) {
    const auto fields = entryFields(entry);
    return fields ? fieldLines(*fields, "  ") : "  (an entry of another widget)\n";
}

} // namespace

const std::vector<WidgetDescription>& widgetDescriptions() {
    // Built once on first call and kept for the program's life, so the returned reference stays
    // valid.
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
    // Exactly three words: kind, family and request type.
    if (positional.size() != 3)
        return WidgetRequestError{"a request needs a widget kind, a family and snapshot or timeline"};

    const auto& widgets = widgetDescriptions();
    const auto widget = std::find_if(widgets.begin(), widgets.end(),
                                     [&](const WidgetDescription& w) { return w.kind == positional[0]; });
    if (widget == widgets.end()) {
        // Error messages list the valid choices, so a mistyped kind shows every known kind.
        std::vector<std::string> kinds;
        for (const auto& w : widgets)
            kinds.emplace_back(w.kind);
        return WidgetRequestError{"unknown widget kind " + foundation::quotedText(positional[0]) +
                                  " (kinds: " + joined(kinds) + ")"};
    }
    std::vector<std::string> offered;
    for (const auto family : widget->families)
        offered.emplace_back(widgetkit::name(family));
    // Family names are checked in two steps: first that the name exists at all, then that this
    // widget offers it. This keeps the two error messages distinct.
    const auto family = widgetkit::widgetFamilyNamed(positional[1]);
    if (!family)
        return WidgetRequestError{"unknown widget family " + foundation::quotedText(positional[1]) + " (" +
                                  std::string(widget->kind) + " offers " + joined(offered) + ")"};
    // This checks only the fixed family list here, not the families the widget offers on a
    // particular system version.
    if (std::find(widget->families.begin(), widget->families.end(), *family) == widget->families.end())
        return WidgetRequestError{std::string(widget->kind) + " does not offer the family " + positional[1] +
                                  " (it offers " + joined(offered) + ")"};
    RequestType type;
    if (positional[2] == "snapshot")
        type = RequestType::snapshot;
    else if (positional[2] == "timeline")
        type = RequestType::timeline;
    else
        return WidgetRequestError{"unknown request " + foundation::quotedText(positional[2]) +
                                  " (snapshot or timeline)"};
    // The kind is copied from the input. It equals the matched description's kind.
    return WidgetRequest{positional[0], *family, std::move(memberId), type};
}

std::optional<std::string> answerWidgetRequest(const WidgetRequest& request,
                                               const widget::SelectFamilyMemberIntent& configuration,
                                               const widgetkit::WidgetExtension& extension,
                                               const Display& display) {
    const auto* widget = extension.widget(request.kind);
    // Returns nothing for an unknown kind, the same result as a provider that never answers.
    if (!widget)
        return std::nullopt;
    const widgetkit::TimelineProviderContext context{request.family, 0, 0, false};
    // Every view is rendered in the requested family on the given display, indented two spaces
    // under its entry.
    const auto view = [&](const widgetkit::AnyEntry& entry) {
        return viewText(*widget, entry, request.family, display, "  ");
    };
    std::optional<std::string> text;
    if (request.type == RequestType::snapshot) {
        // The callback writes into text by reference. If it is never called, text stays empty and
        // the result is nothing.
        widget->getSnapshot(configuration, context, [&](widgetkit::AnyEntry entry) {
            text = "entry:\n" + entryLines(entry) + view(entry);
        });
    } else {
        widget->getTimeline(configuration, context, [&](widgetkit::Timeline<widgetkit::AnyEntry> timeline) {
            std::string lines = "policy: " + timeline.policy.description() + "\n" +
                                "entries: " + std::to_string(timeline.entries.size()) + "\n";
            // Entries are numbered from 1 in the output, in timeline order.
            for (std::size_t i = 0; i < timeline.entries.size(); ++i)
                lines += "entry " + std::to_string(i + 1) + ":\n" + entryLines(timeline.entries[i]) +
                         view(timeline.entries[i]);
            text = lines;
        });
    }
    // Runs the queued work until it is done, so a provider that answers asynchronously has set
    // text before it is read.
    dispatch::drain();
    return text;
}

} // namespace widgetextension
