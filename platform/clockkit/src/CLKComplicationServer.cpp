/*
 * A process-wide server that holds the active complications, a record of timeline reloads and a
 * lazily made data source. `mutex_` guards the state and `creationMutex_` serialises making the
 * source. Whenever both are taken, `creationMutex_` is taken first. Each query goes through `ask`,
 * which keeps only an answer given before the source's request call returns. `reloadTimeline`
 * feeds two lists: one is read or taken as a plain record, and the other is drained by
 * `takeReloadedEntries`, which asks the source for each complication's current entry.
 */
#include "clockkit/CLKComplicationServer.h"

#include <utility>

namespace clockkit {

namespace {

// Asks one request of the data source and keeps the first answer its handler gets.
template <class Answer, class Request>
std::optional<Answer> ask(const std::shared_ptr<CLKComplicationDataSource>& dataSource, Request request) {
    // With no source registered, the result is the same as a source that never answers.
    if (!dataSource)
        return std::nullopt;
    // The answer slot and its mutex are shared with the handler, so a handler the source keeps and
    // calls after `ask` has returned still writes into live storage. That late answer is simply
    // lost.
    auto answer = std::make_shared<std::optional<Answer>>();
    auto mutex = std::make_shared<std::mutex>();
    request(*dataSource, [answer, mutex](Answer given) {
        std::lock_guard lock(*mutex);
        // Only the first answer counts; any later call of the same handler is ignored.
        if (!answer->has_value())
            *answer = std::move(given);
    });
    // Locked so that the read cannot race a handler running on another thread at the same moment.
    std::lock_guard lock(*mutex);
    return *answer;
}

} // namespace

CLKComplicationServer& CLKComplicationServer::shared() {
    // Allocated once and never deleted, so calls made from other static destructors at exit still
    // find the server.
    static CLKComplicationServer* server = new CLKComplicationServer();
    return *server;
}

std::optional<std::vector<CLKComplication>> CLKComplicationServer::activeComplications() const {
    std::lock_guard lock(mutex_);
    return active_;
}

void CLKComplicationServer::setActiveComplications(
    std::optional<std::vector<CLKComplication>> complications) {
    std::lock_guard lock(mutex_);
    active_ = std::move(complications);
}

void CLKComplicationServer::registerDataSource(
    std::function<std::shared_ptr<CLKComplicationDataSource>()> make) {
    // Taking `creationMutex_` first waits for any data source being made, so an old factory's
    // result cannot be stored after this reset. The next `dataSource()` call then makes a fresh
    // one with the new factory.
    std::lock_guard creation(creationMutex_);
    std::lock_guard lock(mutex_);
    makeDataSource_ = std::move(make);
    dataSource_.reset();
}

std::shared_ptr<CLKComplicationDataSource> CLKComplicationServer::dataSource() {
    // Making the data source may take a while (it makes the extension's services); it runs
    // under its own lock so that reloads and records go on meanwhile and only one is made.
    std::lock_guard creation(creationMutex_);
    std::function<std::shared_ptr<CLKComplicationDataSource>()> make;
    {
        std::lock_guard lock(mutex_);
        // Returns the existing source, or null when no factory is registered, without making
        // anything.
        if (dataSource_ || !makeDataSource_)
            return dataSource_;
        make = makeDataSource_;
    }
    // Runs holding only `creationMutex_`, so reloads and records that need `mutex_` go on
    // meanwhile, while a second caller waits and then finds the stored source.
    auto made = make();
    std::lock_guard lock(mutex_);
    dataSource_ = made;
    return made;
}

void CLKComplicationServer::reloadTimeline(const CLKComplication& complication) {
    std::lock_guard lock(mutex_);
    // Both lists get the complication: `reloads_` for the record readers and `unanswered_` for
    // `takeReloadedEntries`. Reloading one complication twice adds it twice to each list.
    reloads_.push_back(complication);
    unanswered_.push_back(complication);
}

std::vector<CLKComplication> CLKComplicationServer::reloadedTimelines() const {
    std::lock_guard lock(mutex_);
    return reloads_;
}

std::vector<CLKComplication> CLKComplicationServer::takeReloadedTimelines() {
    std::lock_guard lock(mutex_);
    return std::exchange(reloads_, {});
}

std::vector<CLKComplicationServer::ReloadedEntry> CLKComplicationServer::takeReloadedEntries() {
    std::vector<CLKComplication> reloaded;
    {
        std::lock_guard lock(mutex_);
        // Drained under the lock, with the asking done after the lock is released.
        // `currentTimelineEntry` reaches `dataSource()`, which takes `mutex_` again, and
        // `std::mutex` cannot be locked twice by one thread.
        reloaded = std::exchange(unanswered_, {});
    }
    std::vector<ReloadedEntry> answers;
    // A complication whose source gives no answer is dropped and not retried, because it has
    // already left `unanswered_`. An answer that is a null entry pointer still counts and is
    // returned.
    for (auto& complication : reloaded)
        if (auto entry = currentTimelineEntry(complication))
            answers.push_back({std::move(complication), std::move(*entry)});
    return answers;
}

CLKComplicationServer::Answered<std::shared_ptr<const CLKComplicationTimelineEntry>>
CLKComplicationServer::currentTimelineEntry(const CLKComplication& complication) {
    return ask<std::shared_ptr<const CLKComplicationTimelineEntry>>(
        dataSource(), [&](CLKComplicationDataSource& source, auto handler) {
            source.getCurrentTimelineEntry(complication, std::move(handler));
        });
}

CLKComplicationServer::Answered<std::shared_ptr<const CLKComplicationTemplate>>
CLKComplicationServer::localizableSampleTemplate(const CLKComplication& complication) {
    return ask<std::shared_ptr<const CLKComplicationTemplate>>(
        dataSource(), [&](CLKComplicationDataSource& source, auto handler) {
            source.getLocalizableSampleTemplate(complication, std::move(handler));
        });
}

CLKComplicationServer::Answered<std::optional<std::vector<CLKComplicationTimelineEntry>>>
CLKComplicationServer::timelineEntries(const CLKComplication& complication, foundation::Date after,
                                       int limit) {
    return ask<std::optional<std::vector<CLKComplicationTimelineEntry>>>(
        dataSource(), [&](CLKComplicationDataSource& source, auto handler) {
            source.getTimelineEntries(complication, after, limit, std::move(handler));
        });
}

CLKComplicationServer::Answered<std::optional<foundation::Date>>
CLKComplicationServer::timelineEndDate(const CLKComplication& complication) {
    return ask<std::optional<foundation::Date>>(
        dataSource(), [&](CLKComplicationDataSource& source, auto handler) {
            source.getTimelineEndDate(complication, std::move(handler));
        });
}

CLKComplicationServer::Answered<CLKComplicationPrivacyBehavior>
CLKComplicationServer::privacyBehavior(const CLKComplication& complication) {
    return ask<CLKComplicationPrivacyBehavior>(
        dataSource(), [&](CLKComplicationDataSource& source, auto handler) {
            source.getPrivacyBehavior(complication, std::move(handler));
        });
}

CLKComplicationServer::Answered<std::vector<CLKComplicationDescriptor>>
CLKComplicationServer::complicationDescriptors() {
    return ask<std::vector<CLKComplicationDescriptor>>(
        dataSource(), [&](CLKComplicationDataSource& source, auto handler) {
            source.getComplicationDescriptors(std::move(handler));
        });
}

// Takes both locks in the same order as everywhere else. It clears the factory too, so
// `dataSource()` returns null until a new one is registered.
void CLKComplicationServer::reset() {
    std::lock_guard creation(creationMutex_);
    std::lock_guard lock(mutex_);
    active_.reset();
    reloads_.clear();
    unanswered_.clear();
    makeDataSource_ = nullptr;
    dataSource_.reset();
}

} // namespace clockkit
