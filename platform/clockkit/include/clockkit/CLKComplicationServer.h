#pragma once

#include "clockkit/CLKComplication.h"
#include "clockkit/CLKComplicationDataSource.h"
#include "clockkit/CLKComplicationTimelineEntry.h"

#include "foundation/Date.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace clockkit {

// The platform's complication server. Which complications are active is set by the program or
// the test that plays the watch face. The extension registers how its data source is made; the
// server makes it when it first needs it and asks it what to show. A timeline reload is
// recorded, in order, and answered when the platform gets round to it: takeReloadedEntries asks
// the data source for each reloaded complication's new current entry. The program asks once the
// extension's queues are idle, so an answer never depends on how a change on another queue and
// the reload happened to interleave. Safe to use from several threads; the data source is
// called outside the server's lock.
class CLKComplicationServer {
public:
    static CLKComplicationServer& shared();

    // Absent until a watch face is set up, as the platform may answer.
    std::optional<std::vector<CLKComplication>> activeComplications() const;
    void setActiveComplications(std::optional<std::vector<CLKComplication>> complications);

    // The extension's data source class; the server makes one instance, on first use.
    void registerDataSource(std::function<std::shared_ptr<CLKComplicationDataSource>()> make);
    // The instance, made now if need be; null when no class is registered.
    std::shared_ptr<CLKComplicationDataSource> dataSource();

    void reloadTimeline(const CLKComplication& complication);

    std::vector<CLKComplication> reloadedTimelines() const;
    // The reloads so far, leaving the record empty.
    std::vector<CLKComplication> takeReloadedTimelines();

    // Asks the data source now for the new current entry of every reload not yet answered, in
    // the order of the reloads; null for no entry. Nothing without a data source.
    struct ReloadedEntry {
        CLKComplication complication;
        std::shared_ptr<const CLKComplicationTimelineEntry> entry;
    };
    std::vector<ReloadedEntry> takeReloadedEntries();

    // The platform's requests, asked of the data source. Each gives the answer that its handler
    // received before the request returned; absent when there is no data source or its handler
    // was not called. A handler called again is ignored.
    template <class Answer> using Answered = std::optional<Answer>;
    Answered<std::shared_ptr<const CLKComplicationTimelineEntry>>
    currentTimelineEntry(const CLKComplication& complication);
    Answered<std::shared_ptr<const CLKComplicationTemplate>>
    localizableSampleTemplate(const CLKComplication& complication);
    Answered<std::optional<std::vector<CLKComplicationTimelineEntry>>>
    timelineEntries(const CLKComplication& complication, foundation::Date after, int limit);
    Answered<std::optional<foundation::Date>> timelineEndDate(const CLKComplication& complication);
    Answered<CLKComplicationPrivacyBehavior> privacyBehavior(const CLKComplication& complication);
    Answered<std::vector<CLKComplicationDescriptor>> complicationDescriptors();

    // No active complications, no reloads and no data source, for tests.
    void reset();

private:
    CLKComplicationServer() = default;

    std::mutex creationMutex_;
    mutable std::mutex mutex_;
    std::optional<std::vector<CLKComplication>> active_;
    std::vector<CLKComplication> reloads_;
    std::vector<CLKComplication> unanswered_;
    std::function<std::shared_ptr<CLKComplicationDataSource>()> makeDataSource_;
    std::shared_ptr<CLKComplicationDataSource> dataSource_;
};

} // namespace clockkit
