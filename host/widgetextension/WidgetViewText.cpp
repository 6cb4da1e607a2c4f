/*
 * Turns widget entries, settings and rendered views into indented text, and parses the system
 * version and rendering mode names given on the command line. entryFields recognises the two entry
 * types it knows by their exact type inside AnyEntry. entryText and viewText build on it, and
 * viewText passes the family, rendering mode and version through one environment to both the
 * outline and the tap targets.
 */
#include "WidgetViewText.h"

#include "widget/Entries.h"

#include "ui/Outline.h"

#include <charconv>
#include <sstream>

namespace widgetextension {

namespace {

// The system versions a widget can run on; the views change at 16, 17 and 18.
constexpr int oldestIOS = 15;
constexpr int newestIOS = 26;

// Splits on newlines and prefixes each line. A last line without a newline still gets one, and
// empty input gives "".
std::string indented(const std::string& lines, std::string_view indent) {
    std::istringstream in(lines);
    std::string text;
    std::string line;
    while (std::getline(in, line))
        text += std::string(indent) + line + "\n";
    return text;
}

// The pointer form of any_cast returns null on a type mismatch instead of throwing, so a
// non-matching entry simply gives nothing.
template <class Entry> std::optional<EntryFields> fieldsIf(const widgetkit::AnyEntry& entry) {
    if (const auto* typed = std::any_cast<Entry>(&entry.value))
        return entryFields(*typed);
    return std::nullopt;
}

} // namespace

std::optional<int> iOSMajorVersionNamed(std::string_view text) {
    int version = 0;
    // The whole text must be digits within range: "18" parses, while "18a", " 18", "+18", "14" and
    // an overflowing number all give nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    if (error != std::errc() || end != text.data() + text.size() || version < oldestIOS ||
        version > newestIOS)
        return std::nullopt;
    return version;
}

std::optional<widgetkit::WidgetRenderingMode> renderingModeNamed(std::string_view text) {
    using widgetkit::WidgetRenderingMode;
    // The match is exact and case-sensitive against each mode's name, so "FullColor" is rejected.
    for (const auto mode :
         {WidgetRenderingMode::fullColor, WidgetRenderingMode::accented, WidgetRenderingMode::vibrant})
        if (widgetkit::name(mode) == text)
            return mode;
    return std::nullopt;
}

std::optional<EntryFields> entryFields(const widgetkit::AnyEntry& entry) {
    // PulseOxygenEntry is tried before MemberEntry. The first type that matches wins.
    if (auto fields = fieldsIf<widget::PulseOxygenEntry>(entry))
        return fields;
    return fieldsIf<widget::MemberEntry>(entry);
}

std::string entryText(const widgetkit::AnyEntry& entry) {
    const auto fields = entryFields(entry);
    if (!fields)
        return "(an entry of another widget)";
    std::string text;
    // Space-separated "field=value" pairs, for example "state=normal value=97".
    for (const auto& [field, value] : *fields)
        text += (text.empty() ? "" : " ") + field + "=" + value;
    return text;
}

std::string settingsText(const widgetkit::WidgetSettings& settings, std::string_view indent) {
    std::string families;
    for (const auto family : settings.supportedFamilies)
        families += (families.empty() ? "" : ", ") + std::string(widgetkit::name(family));
    const std::string prefix(indent);
    return prefix + "kind: " + settings.kind + "\n" + prefix + "intent: " + settings.intentClassName + "\n" +
           prefix + "display name: \"" + settings.displayName + "\"\n" + prefix + "description: \"" +
           settings.description + "\"\n" + prefix + "families: " + families + "\n" + prefix +
           "content margins: " + (settings.contentMarginsDisabled ? "disabled" : "default") + "\n";
}

std::string viewText(const widgetkit::WidgetConfiguration& widget, const widgetkit::AnyEntry& entry,
                     widgetkit::WidgetFamily family, const Display& display, std::string_view indent) {
    // The same environment is used for the outline and for finding tap targets, so both reflect
    // one family, mode and version.
    const auto environment = ui::Environment()
                                 .with(widgetkit::widgetFamilyKey, family)
                                 .with(widgetkit::widgetRenderingModeKey, display.renderingMode)
                                 .with(widgetkit::iOSMajorVersionKey, display.iOSMajorVersion);
    const auto view = widget.content(entry);
    const auto targets = widgetkit::tapTargets(view, environment);
    std::string text = std::string(indent) + "view (" + std::string(widgetkit::name(family)) + ", iOS " +
                       std::to_string(display.iOSMajorVersion) + ", " +
                       std::string(widgetkit::name(display.renderingMode)) + "):\n";
    text += indented(ui::outline(view, environment), std::string(indent) + "  ");
    std::string links;
    // The widget URL comes first, then each link, for example "widget X, link Y".
    if (targets.widgetURL)
        links += "widget " + *targets.widgetURL;
    for (const auto& link : targets.links)
        links += (links.empty() ? "" : ", ") + std::string("link ") + link;
    text += std::string(indent) + "links: " + (links.empty() ? "none" : links) + "\n";
    return text;
}

} // namespace widgetextension
