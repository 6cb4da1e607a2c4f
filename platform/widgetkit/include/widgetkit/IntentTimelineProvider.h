#pragma once

#include "widgetkit/Timeline.h"
#include "widgetkit/WidgetFamily.h"

#include <functional>

namespace widgetkit {

// What the platform tells a provider about the request.
struct TimelineProviderContext {
    WidgetFamily family = WidgetFamily::systemSmall;
    double displayWidth = 0;
    double displayHeight = 0;
    // True for the widget gallery's preview.
    bool isPreview = false;
};

// A provider of the entries of a widget configured by an intent. The platform calls it on
// threads of its choosing; every request gets exactly one call of its completion, which the
// provider may make later and on another thread.
template <class Intent, TimelineEntry Entry> class IntentTimelineProvider {
public:
    using SnapshotCompletion = std::function<void(Entry)>;
    using TimelineCompletion = std::function<void(Timeline<Entry>)>;

    virtual ~IntentTimelineProvider() = default;

    virtual Entry placeholder(const TimelineProviderContext& context) const = 0;
    virtual void getSnapshot(const Intent& configuration, const TimelineProviderContext& context,
                             SnapshotCompletion completion) const = 0;
    virtual void getTimeline(const Intent& configuration, const TimelineProviderContext& context,
                             TimelineCompletion completion) const = 0;
};

} // namespace widgetkit
