/*
 * Implements the copy-and-change modifiers of a widget configuration and passes the provider
 * requests and content on to the type-erased provider it holds. Copies share that provider through
 * the shared_ptr, so a modifier changes only the settings of the copy it returns.
 */
#include "widgetkit/WidgetConfiguration.h"

namespace widgetkit {

WidgetConfiguration WidgetConfiguration::configurationDisplayName(std::string displayName) const {
    // The copy shares provider_ with the original. Only its settings_ change, and the original
    // stays as it was.
    auto changed = *this;
    changed.settings_.displayName = std::move(displayName);
    return changed;
}

WidgetConfiguration WidgetConfiguration::description(std::string description) const {
    auto changed = *this;
    changed.settings_.description = std::move(description);
    return changed;
}

WidgetConfiguration WidgetConfiguration::supportedFamilies(std::vector<WidgetFamily> families) const {
    auto changed = *this;
    changed.settings_.supportedFamilies = std::move(families);
    return changed;
}

WidgetConfiguration WidgetConfiguration::contentMarginsDisabled() const {
    auto changed = *this;
    // Takes no argument, so calling it a second time still leaves the flag true.
    changed.settings_.contentMarginsDisabled = true;
    return changed;
}

AnyEntry WidgetConfiguration::placeholder(const TimelineProviderContext& context) const {
    return provider_->placeholder(context);
}

void WidgetConfiguration::getSnapshot(const intents::INIntent& configuration,
                                      const TimelineProviderContext& context,
                                      SnapshotCompletion completion) const {
    // The completion is moved on. The provider, not this call, decides when and on which thread it
    // runs.
    provider_->getSnapshot(configuration, context, std::move(completion));
}

void WidgetConfiguration::getTimeline(const intents::INIntent& configuration,
                                      const TimelineProviderContext& context,
                                      TimelineCompletion completion) const {
    provider_->getTimeline(configuration, context, std::move(completion));
}

ui::View WidgetConfiguration::content(const AnyEntry& entry) const {
    // The provider casts the entry's value back to its own entry type, so an entry made by another
    // widget's provider yields EmptyView.
    return provider_->content(entry);
}

} // namespace widgetkit
