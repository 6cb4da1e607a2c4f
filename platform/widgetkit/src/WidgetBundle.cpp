/*
 * Builds a widget extension by asking the bundle's body once for the given system version, finds
 * its widgets by kind, and walks a view tree, resolved in an environment, to gather where taps on
 * it go.
 */
#include "widgetkit/WidgetBundle.h"

namespace widgetkit {

WidgetExtension::WidgetExtension(const WidgetBundle& bundle, int iOSMajorVersion)
    : iOSMajorVersion_(iOSMajorVersion)
    , widgets_(bundle.body(iOSMajorVersion)) {}

// A linear scan in bundle order, so if two widgets share a kind, the first one is returned.
const WidgetConfiguration* WidgetExtension::widget(std::string_view kind) const {
    for (const auto& widget : widgets_)
        if (widget.settings().kind == kind)
            return &widget;
    return nullptr;
}

namespace {

// Depth-first, parent before children. A later widgetURL, including one on a descendant,
// overwrites an earlier one, and links are appended in tree order.
void collect(const ui::View& view, TapTargets& targets) {
    for (const auto& modifier : view.modifiers())
        if (const auto* url = modifier->as<ui::WidgetURL>())
            targets.widgetURL = url->url;
    if (const auto* link = view.as<ui::LinkNode>())
        targets.links.push_back(link->destination);
    for (const auto& child : view.children())
        collect(child, targets);
}

} // namespace

TapTargets tapTargets(const ui::View& view, const ui::Environment& environment) {
    TapTargets targets;
    // The view is resolved in the environment first, so the targets come from the tree as it is
    // shown there.
    collect(view.resolved(environment), targets);
    return targets;
}

} // namespace widgetkit
