#pragma once

#include "watch/core/StorageService.h"

namespace watch {

// Asks ClockKit to reload every active complication, in the order given; each then asks the
// data source for its entry again.
void reloadActiveComplications();

// Makes every change event of the store's blood-oxygen list, which the complications show,
// reload them, on the queue of the event.
void reloadComplicationsOnChanges(StorageService& storageService);

// The same for the process-wide store, once however often it is called: the extension's
// launch and the complication data source both ask, whichever comes first.
void reloadComplicationsOnSharedStoreChanges();

} // namespace watch
