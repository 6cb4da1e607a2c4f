#pragma once

#include "widgetkit/IntentTimelineProvider.h"
#include "widgetkit/Timeline.h"
#include "widgetkit/WidgetFamily.h"

#include "foundation/Date.h"
#include "intents/INIntent.h"
#include "ui/View.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace widgetkit {

// An entry of any widget, as the platform carries it from a provider to the widget's content.
struct AnyEntry {
    foundation::Date date;
    std::any value;
};

// What a widget's body told the platform, kept as it was said.
struct WidgetSettings {
    std::string kind;
    // The class name of the intent that configures the widget.
    std::string intentClassName;
    std::string displayName;
    std::string description;
    // The families the widget may be added in, in order; the platform's system families when the
    // widget names none.
    std::vector<WidgetFamily> supportedFamilies = {WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                                   WidgetFamily::systemLarge};
    bool contentMarginsDisabled = false;
};

// A widget's configuration: its settings, its provider and the content view it shows an entry
// with. Made by IntentConfiguration; the modifiers return a changed copy, as the platform's do.
class WidgetConfiguration {
public:
    using SnapshotCompletion = std::function<void(AnyEntry)>;
    using TimelineCompletion = std::function<void(Timeline<AnyEntry>)>;

    const WidgetSettings& settings() const { return settings_; }

    WidgetConfiguration configurationDisplayName(std::string displayName) const;
    WidgetConfiguration description(std::string description) const;
    WidgetConfiguration supportedFamilies(std::vector<WidgetFamily> families) const;
    WidgetConfiguration contentMarginsDisabled() const;

    // The provider's answers, as for IntentTimelineProvider. A configuration intent of another
    // class counts as a new intent of the widget's class with no parameters.
    AnyEntry placeholder(const TimelineProviderContext& context) const;
    void getSnapshot(const intents::INIntent& configuration, const TimelineProviderContext& context,
                     SnapshotCompletion completion) const;
    void getTimeline(const intents::INIntent& configuration, const TimelineProviderContext& context,
                     TimelineCompletion completion) const;

    // The content for an entry this widget's provider made; EmptyView for any other value.
    ui::View content(const AnyEntry& entry) const;

    struct Provider {
        virtual ~Provider() = default;
        virtual AnyEntry placeholder(const TimelineProviderContext& context) const = 0;
        virtual void getSnapshot(const intents::INIntent& configuration,
                                 const TimelineProviderContext& context,
                                 SnapshotCompletion completion) const = 0;
        virtual void getTimeline(const intents::INIntent& configuration,
                                 const TimelineProviderContext& context,
                                 TimelineCompletion completion) const = 0;
        virtual ui::View content(const AnyEntry& entry) const = 0;
    };

    WidgetConfiguration(WidgetSettings settings, std::shared_ptr<const Provider> provider)
        : settings_(std::move(settings))
        , provider_(std::move(provider)) {}

private:
    WidgetSettings settings_;
    std::shared_ptr<const Provider> provider_;
};

namespace detail {

template <class Intent, class TimelineProvider, class Content>
class IntentProvider final : public WidgetConfiguration::Provider {
public:
    using Entry = typename TimelineProvider::Entry;

    IntentProvider(std::shared_ptr<const TimelineProvider> provider, Content content)
        : provider_(std::move(provider))
        , content_(std::move(content)) {}

    AnyEntry placeholder(const TimelineProviderContext& context) const override {
        return erased(provider_->placeholder(context));
    }
    void getSnapshot(const intents::INIntent& configuration, const TimelineProviderContext& context,
                     WidgetConfiguration::SnapshotCompletion completion) const override {
        provider_->getSnapshot(
            intent(configuration), context,
            [completion = std::move(completion)](Entry entry) { completion(erased(entry)); });
    }
    void getTimeline(const intents::INIntent& configuration, const TimelineProviderContext& context,
                     WidgetConfiguration::TimelineCompletion completion) const override {
        provider_->getTimeline(intent(configuration), context,
                               [completion = std::move(completion)](Timeline<Entry> timeline) {
                                   std::vector<AnyEntry> entries;
                                   for (const auto& entry : timeline.entries)
                                       entries.push_back(erased(entry));
                                   completion(Timeline<AnyEntry>(std::move(entries), timeline.policy));
                               });
    }
    ui::View content(const AnyEntry& entry) const override {
        if (const auto* value = std::any_cast<Entry>(&entry.value))
            return content_(*value);
        return ui::EmptyView();
    }

private:
    static AnyEntry erased(const Entry& entry) { return AnyEntry{entry.date, entry}; }
    static const Intent& intent(const intents::INIntent& configuration) {
        static const Intent blank;
        const auto* intent = dynamic_cast<const Intent*>(&configuration);
        return intent ? *intent : blank;
    }

    std::shared_ptr<const TimelineProvider> provider_;
    Content content_;
};

} // namespace detail

// IntentConfiguration(kind:intent:provider:content:): a widget of that kind, configured by an
// Intent, whose entries come from the provider and are shown by content(entry).
template <class Intent, class TimelineProvider, class Content>
requires std::derived_from<Intent, intents::INIntent> &&
    std::derived_from<TimelineProvider, IntentTimelineProvider<Intent, typename TimelineProvider::Entry>>
        WidgetConfiguration IntentConfiguration(std::string kind,
                                                std::shared_ptr<const TimelineProvider> provider,
                                                Content content) {
    WidgetSettings settings;
    settings.kind = std::move(kind);
    settings.intentClassName = Intent().className();
    return WidgetConfiguration(std::move(settings),
                               std::make_shared<detail::IntentProvider<Intent, TimelineProvider, Content>>(
                                   std::move(provider), std::move(content)));
}

} // namespace widgetkit
