/*
 * Reloads every active complication's timeline whenever the stored blood-oxygen list changes. The
 * shared-store registration happens once per process, however many callers ask for it.
 */
#include "watch/app/ComplicationReloads.h"

#include "clockkit/CLKComplicationServer.h"

#include <mutex>

namespace watch {

void reloadActiveComplications() {
    auto& server = clockkit::CLKComplicationServer::shared();
    // When no active complications are reported, the loop runs zero times.
    for (const auto& complication :
         server.activeComplications().value_or(std::vector<clockkit::CLKComplication>{}))
        server.reloadTimeline(complication);
}

void reloadComplicationsOnChanges(StorageService& storageService) {
    storageService.addChangeObserver([](RecordList list) {
        if (list == RecordList::oxygenSaturations)
            reloadActiveComplications();
    });
}

void reloadComplicationsOnSharedStoreChanges() {
    static std::once_flag once;
    std::call_once(once, [] { reloadComplicationsOnChanges(StorageService::shared()); });
}

} // namespace watch
